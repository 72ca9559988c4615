#pragma once
// A compact stand-in for a play scene: every array the level set-up reads, filled with plain
// objects at distinct poses, three trucks with three companion seats each, a camera rig and the
// HUD objects. Everything starts inactive except `EnvParts` and seat 0 and 2 of every truck, so
// a test sees exactly what the set-up switched.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace truck::testing {

enum class PlayMode { City, Offroad };

inline constexpr int kFixtureTrucks = 3;
inline constexpr int kFixtureSeats = 3;
inline constexpr double kFixtureCutscene = 0.5;  // s, length of every timeline

// The object path of entry `i` of the controller array `field`.
inline std::string FixtureEntry(const std::string& field, int i) {
  return "Set/" + field + "/" + std::to_string(i);
}

// Array lengths of the fixture (the least the set-up tables need).
inline const std::map<std::string, int>& FixtureArrays(PlayMode mode) {
  static const std::map<std::string, int> city = {
      {"Levels", 5},     {"LevelPosition", 6}, {"Trailers", 5},
      {"Timelines", 13}, {"LevelCamera", 16},  {"EnvParts", 3},
      {"Particles", 3},  {"LevelSliders", 5},  {"WalkingPopulation", 3}};
  static const std::map<std::string, int> offroad = {{"Levels", 5},
                                                     {"LevelPosition", 5},
                                                     {"Trailers", 4},
                                                     {"TrailerPosition", 4},
                                                     {"Timelines", 10}};
  return mode == PlayMode::City ? city : offroad;
}

inline nlohmann::json FixtureObject(const std::string& name, bool active,
                                    nlohmann::json components = nlohmann::json::array()) {
  return {{"name", name}, {"active", active}, {"components", std::move(components)}};
}

inline std::string LevelFixtureScene(PlayMode mode) {
  using nlohmann::json;
  const bool city = mode == PlayMode::City;
  json controller = {{"RigCamera", "Rig"},
                     {"Startengine", "UI/Startengine"},
                     {"Cutscenepanel", "UI/Cutscenepanel"}};
  if (city) controller["ENV"] = "UI/ENV";

  // Per-level arrays: entry i of field f sits at its own pose.
  json set = {{"name", "Set"}, {"children", json::array()}};
  int fieldNo = 0;
  for (const auto& [field, length] : FixtureArrays(mode)) {
    json group = {{"name", field}, {"children", json::array()}};
    for (int i = 0; i < length; ++i) {
      json components = json::array();
      if (field == "Timelines")
        components.push_back({{"PlayableDirector", {{"duration", kFixtureCutscene}}}});
      json entry = FixtureObject(std::to_string(i), field == "EnvParts", components);
      entry["transform"] = {{"position", {10.0 * fieldNo + i, 0.5 * i, -3.0 * i}},
                            {"rotation", {0.0, 15.0 * i + 5.0 * fieldNo, 0.0}}};
      group["children"].push_back(entry);
      controller[field].push_back(FixtureEntry(field, i));
    }
    set["children"].push_back(group);
    ++fieldNo;
  }

  // Trucks, their seats and their camera settings (one truck short, so the last keeps the
  // camera's own).
  json trucks = {{"name", "Trucks"}, {"children", json::array()}};
  json seats = {{"name", "Seats"}, {"children", json::array()}};
  for (int t = 0; t < kFixtureTrucks; ++t) {
    trucks["children"].push_back(
        FixtureObject(std::to_string(t), false,
                      json::array({{{"Rigidbody", {{"isKinematic", true}}}},
                                   {{"VehicleController", json::object()}}})));
    controller["Players"].push_back("Trucks/" + std::to_string(t));
    json truckSeats = {{"name", std::to_string(t)}, {"children", json::array()}};
    for (int c = 0; c < kFixtureSeats; ++c)
      truckSeats["children"].push_back(FixtureObject(std::to_string(c), c != 1));
    seats["children"].push_back(truckSeats);
    controller["SittingCompanions"].push_back("Seats/" + std::to_string(t));
    if (t < kFixtureTrucks - 1)
      controller["truckCameraSettings"].push_back(
          {{"distance", 20.0 + t}, {"height", 6.0 + t}, {"pitchAngle", 9.0 + t}});
  }

  json ui = {{"name", "UI"}, {"children", json::array()}};
  for (const char* name : {"Startengine", "Cutscenepanel", "ENV"})
    ui["children"].push_back(FixtureObject(name, false));

  json objects = json::array();
  objects.push_back(set);
  objects.push_back(trucks);
  objects.push_back(seats);
  objects.push_back(ui);
  json rig = FixtureObject("Rig", true, json::array({{{"VehicleCamera", json::object()}}}));
  rig["children"] =
      json::array({FixtureObject("View", true, json::array({{{"Camera", json::object()}}}))});
  objects.push_back(rig);

  if (!city) {
    json truck2 = FixtureObject("TruckPlayer2", false,
                                json::array({{{"Rigidbody", {{"isKinematic", true}}}},
                                             {{"VehicleController", json::object()}}}));
    objects.push_back(truck2);
    controller["TruckPlayer2"] = "TruckPlayer2";
    json cams = {{"name", "CutsceneCameras"}, {"children", json::array()}};
    for (int i = 0; i < 4; ++i) {
      cams["children"].push_back(
          FixtureObject(std::to_string(i), true, json::array({{{"Camera", json::object()}}})));
      controller["CutsceneCamera"].push_back("CutsceneCameras/" + std::to_string(i));
    }
    objects.push_back(cams);
  }

  objects.push_back(FixtureObject(
      "Controller", true, json::array({{{city ? "GamePlay" : "OffroadGameplay", controller}}})));
  return json{{"objects", objects}}.dump();
}

}  // namespace truck::testing
