/*
 * Puts together what play scenes have in common and the references their controller needs. The
 * first function adds the vehicle and HUD templates, then the sky, fog, sun, trucks, camera rig
 * and HUD canvas to the scene it is given. The second returns a JSON object that names those
 * objects by path, so it relies on the same playscene constants and path helpers as the first.
 * Both walk the truck catalogue in order, and a truck's index there links its object, its paths
 * and its camera settings.
 */
#include "PlayScene.h"

#include "Trucks.h"

namespace worldgen {

void AddPlayCommon(SceneFile& scene, const PlayOptions& o) {
  AddVehicleTemplates(scene);
  AddHudTemplates(scene);

  Node render("Render");
  render.Comp("SceneRenderSettings",
              {{"skybox",
                {{"name", "PlaySky"}, {"shader", "Skybox/6 Sided"},
                 {"colors", J::array({{{"name", "_TopColor"}, {"value", Col(0.24, 0.45, 0.85)}},
                                      {{"name", "_HorizonColor"}, {"value", Col(0.8, 0.87, 0.95)}},
                                      {{"name", "_GroundColor"}, {"value", Col(0.42, 0.4, 0.36)}}})}}},
               {"ambientLight", Col(0.45, 0.47, 0.52)},
               {"fog", true},
               {"fogMode", 1},
               {"fogColor", Col(0.8, 0.85, 0.92)},
               // The art direction's day: clear to 250 m, gone by 900 m.
               {"fogStartDistance", 250},
               {"fogEndDistance", 900}});
  scene.Add(std::move(render));

  Node sun(playscene::kSun);
  sun.Rot({50, -30, 0});
  sun.Comp("Light", {{"type", 0}, {"color", Col(1, 0.96, 0.88)}, {"intensity", 1.0}});
  scene.Add(std::move(sun));

  Node trucks(playscene::kTrucks);
  const auto& cat = TruckCatalogue();
  // The options are const, so the list is extended in a copy. Inserting at position t keeps
  // catalogue order and pushes the caller's entries back: with two trucks and a caller's entry X,
  // the result is truck 0, truck 1, X.
  HudOptions hudOptions = o.hud;
  // The speedometer reads the garage's trucks first, then the scene's own.
  for (std::size_t t = 0; t < cat.size(); ++t)
    hudOptions.speedBodies.insert(hudOptions.speedBodies.begin() + static_cast<long>(t),
                                  CompRef(playscene::TruckRoot(static_cast<int>(t)), "Rigidbody"));
  // The index passed here must match the one given to TruckRoot and TruckPart, or the speedometer,
  // rig and controller paths would point at another truck.
  for (std::size_t t = 0; t < cat.size(); ++t)
    trucks.Child(TruckObject(static_cast<int>(t), cat[t], o.truckScriptFields, o.truckScript, !o.hud.city));
  scene.Add(std::move(trucks));

  // The kit's camera rig, off until a level hands control to the player; its rendering camera
  // hears nothing: the truck's own listener does.
  Node rig(playscene::kRigCamera);
  rig.Active(false);
  // The rig starts on truck 0 with that truck's view, so the catalogue must not be empty: front()
  // needs a first entry.
  const TruckSettings::Camera& view = cat.front().camera;
  rig.Comp("VehicleCamera", {{"playerCar", playscene::TruckRoot(0)}, {"TPSDistance", view.distance}, {"TPSHeight", view.height},
                             {"TPSPitchAngle", view.pitch}});
  Node cam("Camera");
  cam.Tag("MainCamera");
  // A farClip below the fog's end distance of 900 would cut off scenery before the fog has hidden
  // it.
  cam.Comp("Camera", {{"fieldOfView", 60}, {"nearClipPlane", 0.3}, {"farClipPlane", o.farClip}});
  rig.Child(std::move(cam));
  scene.Add(std::move(rig));

  // Takes the extended copy; o.hud lacks the catalogue trucks' bodies.
  scene.Add(HudCanvas(hudOptions));
}

// Without city, the keys Smoke, DriverSceneL3 and WashingTruck are absent from the result, not
// present as empty arrays.
J CommonControllerFields(bool city) {
  J f = J::object();
  f["skipBTNAd"] = playscene::kSkipAd;
  f["SkipinFewSeconds"] = playscene::kSkipWait;
  f["noInternetPanel"] = playscene::kNoInternet;
  f["RigCanvas"] = playscene::kRigCanvas;
  f["DirectionalLight"] = playscene::kSun;
  f["RigCamera"] = playscene::kRigCamera;
  f["BlackPanel"] = playscene::kBlack;
  f["Startengine"] = playscene::kStartengine;
  f["PausePanel"] = playscene::kPausePanel;
  f["LevelCompletePanel"] = playscene::kLevelComplete;
  f["levelFail"] = playscene::kLevelFail;
  f["LoadingPanel"] = playscene::kLoading;
  f["Controls"] = playscene::kControls;
  f["Cutscenepanel"] = playscene::kCutscenepanel;
  f["warningPanel"] = playscene::kWarning;
  f["warnBTN"] = playscene::kWarnBtn;
  f["fuelFilling"] = playscene::kFuelFilling;
  f["f0"] = playscene::kHungryDone;
  f["f1"] = playscene::kHungry;
  J segs = J::array();
  for (int i = 0; i < playscene::kVolumeSegments; ++i) segs.push_back(playscene::VolumeSegment(i));
  f["objects"] = segs;
  f["slider"] = playscene::kFuelGauge;

  const int n = static_cast<int>(TruckCatalogue().size());
  // Builds one array entry per truck, entry t for truck t. An empty part means the truck's root,
  // and an empty cls leaves a plain path instead of a component reference. With two trucks,
  // each("Wipers", "Animator") gives two Animator references, one under each truck.
  auto each = [&](const std::string& part, const std::string& cls = "") {
    J a = J::array();
    for (int t = 0; t < n; ++t) {
      const std::string p = part.empty() ? playscene::TruckRoot(t) : playscene::TruckPart(t, part);
      a.push_back(cls.empty() ? p : CompRef(p, cls));
    }
    return a;
  };
  f["Players"] = each("");
  f["MirrorCam"] = each("MirrorCam");
  f["parkingCam"] = each("parkingCam");
  f["eatCam"] = each("eatCam");
  f["TAudiolistener"] = each("TAudiolistener", "AudioListener");
  if (city) {
    f["Smoke"] = each("Smoke");
    f["DriverSceneL3"] = each("DriverSceneL3");
  }
  f["RightMirror"] = each("RightMirror");
  f["LeftMirror"] = each("LeftMirror");
  f["HeadLights"] = each("HeadLights");
  f["LeftIndicator"] = each("LeftIndicator");
  f["RightIndicator"] = each("RightIndicator");
  f["BrakeLights"] = each("BrakeLights");
  if (city) f["WashingTruck"] = each("WashingTruck");
  f["SittingCompanions"] = each("SittingCompanions");
  // Here and in the next line the key differs from the part's name, so renaming one does not
  // rename the other.
  f["Drivers"] = each("Driver");
  f["Battiyan"] = each("MarkerLights");
  f["Wipers"] = each("Wipers", "Animator");
  // Same order as Players, so one index picks both a truck and its view.
  J cams = J::array();
  for (const auto& spec : TruckCatalogue())
    cams.push_back({{"distance", spec.camera.distance}, {"height", spec.camera.height}, {"pitchAngle", spec.camera.pitch}});
  f["truckCameraSettings"] = cams;
  return f;
}

}  // namespace worldgen
