// The city cargo scene "GamePlay": the common play objects, the city world and its districts,
// the trailers and the five levels, with the level controller binding them by index.
#include "CityLevels.h"
#include "CityMap.h"
#include "PlayScene.h"
#include "SceneNames.h"
#include "Trucks.h"
#include "Weather.h"
#include "Worlds.h"

namespace worldgen {

// Fills one SceneFile step by step and gathers the controller's fields in the JSON object gp on
// the way. Paths written as strings or built from shared constants tie the two together, so a
// renamed node needs its path changed here as well.
SceneFile BuildCityScene() {
  SceneFile scene;
  PlayOptions o;
  o.hud.city = true;
  // Must match the node and component created near the end, GameManager with its GamePlay
  // component.
  o.hud.controller = "GameManager#GamePlay";
  o.hud.washedBody = CompRef(playscene::TruckPart(0, "Cab"), "MeshRenderer");
  o.hud.washingParticles = std::string(cityscene::kPressureWasher) + "/Spray";
  o.hud.cleanMaterial = "TruckPaint0";
  o.hud.banners = {"Collect the container from the warehouse hall and take it to the docks",
                   "Pick up the bricks at Building Supplies, deliver them to the site, then wash the truck",
                   "Collect the box trailer at the Freight Terminal and deliver it to the Factory",
                   "Take the tanker from the Rail Cargo Yard to the Distribution Centre",
                   "Report to the Warehouse Yard, then take the container to the Cold Store"};
  o.truckScript = "TruckPlayer";
  o.truckScriptFields = {{"TruckRef", "GameManager"}, {"TotalScore", playscene::kTotalScore}, {"LevelScore", playscene::kLevelScore},
                         {"TruckCleantexture", "./Cab"}, {"TruckDustyMat", "TruckDusty"}};
  AddPlayCommon(scene, o);
  AddCityTemplates(scene);
  scene.Add(CityWorld());
  scene.Add(CityEnvironment());
  AddCityLevelTemplates(scene);
  J gp = CommonControllerFields(true);
  J levels = AddCityLevels(scene);
  // A key returned by AddCityLevels replaces the common field of the same name. The assignments
  // after this loop replace either in turn, so Player ends up null whatever the two sources gave.
  for (auto& [k, v] : levels.items()) gp[k] = v;
  gp["Player"] = nullptr;
  gp["Firstperson"] = "World/Facilities/WashHall/Firstperson";
  gp["Pressurewasher"] = cityscene::kPressureWasher;
  gp["PointLight"] = "World/Facilities/WashHall/PointLight";
  gp["EnvLight"] = "EnvLight";
  gp["ENV"] = cityscene::kEnv;
  Node env("EnvLight");
  env.Rot({40, 150, 0});
  env.Comp("Light", {{"type", 0}, {"color", Col(0.75, 0.8, 0.9)}, {"intensity", 0.3}});
  scene.Add(std::move(env));
  Node manager("GameManager");
  // Every field has to be in gp by now, as nothing is added to the component later.
  manager.Comp("GamePlay", gp);
  scene.Add(std::move(manager));
  AddWeather(scene, {"CityRoadNS", "CityRoadEW", "CityZebra"});
  return scene;
}

}  // namespace worldgen
