// The scene "OffRoadGamePlay": the common play objects (trucks, rig, canvas), the valley, the
// fixed truck of the third level, the four trailers, the levels, the sounds and OffroadGameplay.
#include "Offroad.h"
#include "Weather.h"

namespace worldgen::offroad {
namespace {

constexpr double kFarClip = 320;         // m, the rig camera in the data (set-up scales it)

const std::string kController = "GameManager";

using namespace offroadscene;

// An array of the controller holding each path at its slot, up to the highest slot given.
J SlotArray(std::initializer_list<std::pair<int, std::string>> at) {
  J a = J::array();
  for (const auto& [slot, path] : at)
    while (static_cast<int>(a.size()) <= slot) a.push_back(nullptr);
  for (const auto& [slot, path] : at) a[static_cast<std::size_t>(slot)] = path;
  return a;
}

// What the mission script on every truck points at.
J TruckScriptFields() {
  return {{"TotalScore", playscene::kTotalScore}, {"LevelScore", playscene::kLevelScore},
          {"Truck2", std::string(kTruckPlayer2) + "/DumpBody"}};
}

// Removes the children named in `names` from a node (a template trailer's stock load).
void DropChildren(Node& n, const std::vector<std::string>& names) {
  J& kids = n.json()["children"];
  J kept = J::array();
  for (auto& c : kids) {
    bool drop = false;
    for (const auto& name : names)
      if (c.value("name", "").rfind(name, 0) == 0) drop = true;
    if (!drop) kept.push_back(c);
  }
  kids = kept;
}

}  // namespace

Node TruckPlayer2Node() {
  DefineMaterial("OffroadDumpPaint", {{"shader", "Standard"}, {"color", DumpTruck().paint}});
  Node t = Node::FromTemplate("Truck", kTruckPlayer2);
  t.json()["model"] = "truck_heavy";
  V3 at{460, GroundAt(460, 482) + kRideHeight, 482};
  t.Tag("Player").Active(false).Pos(at).Yaw(270);
  TuneTruck(t, DumpTruck(), true);
  t.Comp("OffRoadTruckPlayer", TruckScriptFields());
  PaintCab(t, "OffroadDumpPaint");
  // The dump body over the rear axles; its animator, off in the data, tips it at the roadworks.
  Node body("DumpBody");
  body.Pos({0, 0.5, -2.2}).Comp("Animator", {{"enabled", false}, {"parameters", J::array({"Tip"})}});
  body.Child(Piece("Bed", "box", {0, 0.1, 0}, {2.5, 0.2, 4.6}, "OffroadDumpPaint"));
  body.Child(Piece("SideL", "box", {-1.2, 0.8, 0}, {0.1, 1.4, 4.6}, "OffroadDumpPaint"));
  body.Child(Piece("SideR", "box", {1.2, 0.8, 0}, {0.1, 1.4, 4.6}, "OffroadDumpPaint"));
  body.Child(Piece("Front", "box", {0, 0.9, 2.25}, {2.5, 1.6, 0.1}, "OffroadDumpPaint"));
  body.Child(Piece("Gravel", "box", {0, 0.8, 0}, {2.3, 1.0, 4.3}, "OffroadGravel"));
  t.Child(std::move(body));
  // Its listener stays off until the third level's intro hands the truck over.
  Node listener("TAudiolistener");
  listener.Comp("AudioListener", {{"enabled", false}});
  t.Child(std::move(listener));
  // The third level's music (kL3Music) rides with the truck.
  Node music("Music");
  music.Comp("AudioSource", {{"clip", "offroad_music_l3"}, {"volume", 0.6}, {"loop", true}, {"playOnAwake", false}});
  t.Child(std::move(music));
  return t;
}

// The trailers' centre of mass sits low: nothing in the offroad missions moves it, and at the
// template's unladen height a trailer swung round a junction rolls over on its own wheels (the
// coupling is a ball joint and gives it no roll support).
constexpr V3 kLowCentreOfMass{0, 0.8, kTrailerComZ};  // m, local to the trailer
// The first level's flatbed with its steel beams: heavy enough that the data's 280 N·m stalls on
// the spur's 10 % climbs and only the torque zones' 400 N·m takes them (at about 14 km/h).
constexpr double kBeamTrailerMass = 11000;  // kg

Node TrailersNode() {
  Node trailers(kTrailers);
  auto place = [](double x, double z) { return V3{x, GroundAt(x, z) + kRideHeight, z}; };
  auto lowCom = [](Node t) {
    t.Child(Marker("COM", kLowCentreOfMass));
    return t;
  };
  // T1: flatbed with the first level's steel beams (Items slot kL1Load).
  Node t1 = TrailerObject("T1", TrailerKind::Flatbed, place(-58, -215 - kCouplingOffset), 0, false);
  DropChildren(t1, {"Pallet"});
  Node beams("Beams");
  beams.Active(false);
  beams.json()["model"] = "steel_beams";
  t1.Child(std::move(beams));
  t1.Comp("Rigidbody", {{"mass", kBeamTrailerMass}});
  trailers.Child(lowCom(std::move(t1)));
  // T2: the livestock box of the second level.
  // T2 .. T4 wait for their pick-up kinematic; T1 is coupled from the start and stays dynamic.
  trailers.Child(lowCom(TrailerObject("T2", TrailerKind::Box, place(320, 120), 270, false, true)));
  // T3: the water tanker of the fourth level, with feed bales on its rear deck (Items slot kL4Load).
  Node t3 = TrailerObject("T3", TrailerKind::Tanker, place(270, -660), 90, false, true);
  Node bales("Bales");
  bales.Active(false);
  for (int i = 0; i < 2; ++i)  // 1.4 m long, 1.3 m across, lying across the deck
    bales.Child(ModelNode("Bale" + std::to_string(i), "haybale", {i ? 0.7 : -0.7, 3.8 - 0.65, -4.5}).Scale({1.17, 0.87, 0.87}));
  t3.Child(std::move(bales));
  trailers.Child(lowCom(std::move(t3)));
  // T4: the log trailer of the fifth level; its load (Items slot kL5Load) appears at the hand-over.
  Node t4 = TrailerObject("T4", TrailerKind::Logs, place(-250, 650), 90, false, true);
  DropChildren(t4, {"Log"});
  Node logs("LogLoad");
  logs.Active(false);
  logs.json()["model"] = "log_load";
  t4.Child(std::move(logs));
  trailers.Child(lowCom(std::move(t4)));
  return trailers;
}

Node ControllerNode() {
  J common = CommonControllerFields(false);
  J f = J::object();
  for (const char* k : {"skipBTNAd", "SkipinFewSeconds", "noInternetPanel"}) f[k] = common[k];
  f["TruckPlayer2"] = kTruckPlayer2;
  for (const char* k : {"RigCanvas", "DirectionalLight", "RigCamera", "BlackPanel", "Startengine", "PausePanel",
                        "LevelCompletePanel", "levelFail", "LoadingPanel", "Controls", "Cutscenepanel"})
    f[k] = common[k];
  J levels = J::array(), starts = J::array(), traffic = J::array(), checkpoints = J::array();
  for (int k = 0; k < kLevelCount; ++k) {
    levels.push_back(LevelRoot(k));
    starts.push_back(LevelRoot(k) + "/Start");  // kL1StartPose ..
    traffic.push_back(LevelRoot(k) + "/Traffic");
    checkpoints.push_back(CheckpointsPath(k));
  }
  f["Levels"] = levels;
  f["LevelPosition"] = starts;
  f["TrailerPosition"] = SlotArray({{kL1TrailerStart, LevelRoot(0) + "/TrailerStart"},
                                    {kL2TrailerStart, LevelRoot(1) + "/TrailerPose"},
                                    {kL4TrailerStart, LevelRoot(3) + "/TrailerPose"},
                                    {kL5TrailerStart, LevelRoot(4) + "/TrailerPose"}});
  J trailerPaths = J::array();
  for (int n : {kL1Trailer, kL2Trailer, kL4Trailer, kL5Trailer}) trailerPaths.push_back(TrailerRoot(n));
  f["Trailers"] = trailerPaths;
  f["Traffic"] = traffic;
  J timelines = J::array(), cams = J::array();
  for (int i = 0; i < kTimelineCount; ++i) {
    timelines.push_back(TimelinePath(i));
    cams.push_back(TimelinePath(i) + "/Cam");
  }
  f["Timelines"] = timelines;
  f["AttachmentPosition"] = SlotArray({{kL2CouplingTruckPose, LevelRoot(1) + "/CoupleTruck"},
                                       {kL2CouplingTrailerPose, LevelRoot(1) + "/TrailerPose"},
                                       {kL4CouplingTruckPose, LevelRoot(3) + "/CoupleTruck"},
                                       {kL4CouplingTrailerPose, LevelRoot(3) + "/TrailerPose"},
                                       {kL5CouplingTruckPose, LevelRoot(4) + "/CoupleTruck"},
                                       {kL5CouplingTrailerPose, LevelRoot(4) + "/TrailerPose"}});
  f["WarehousePopulation"] = J::array();
  f["AnimatedPersons"] = SlotArray({{kRunner, LevelRoot(1) + "/People/Runner"},
                                    {kCrawler, LevelRoot(1) + "/People/Crawler"}});
  f["Checkpoints"] = checkpoints;
  J arrows = J::array();
  for (int i = 0; i < kArrowCount; ++i) arrows.push_back(ArrowPath(i));
  f["Arrows"] = arrows;
  f["Items"] = SlotArray({{kL1Load, TrailerRoot(kL1Trailer) + "/Beams"},
                          {kL2StuckJeep, LevelRoot(1) + "/StuckJeep"},
                          {kL4Load, TrailerRoot(kL4Trailer) + "/Bales"},
                          {kL5Load, TrailerRoot(kL5Trailer) + "/LogLoad"}});
  J goats = J::array(), sparrows = J::array();
  for (int i = 0; i < 8; ++i) goats.push_back(std::string(kAnimals) + "/Goats/Goat" + std::to_string(i));
  for (int i = 0; i < 12; ++i) sparrows.push_back(std::string(kAnimals) + "/Sparrows/Sparrow" + std::to_string(i));
  f["Goats"] = goats;
  f["Sparrow"] = sparrows;
  auto audio = [](const char* name) { return std::string(kAudio) + "/" + name; };
  f["GameSounds"] = SlotArray({{kLevelMusic, audio("Music")},
                               {kGoatSound, audio("Goats")},
                               {kPigeonWings, audio("Wings")},
                               {kPigeonSound, audio("Pigeons")},
                               {kGiraffeSound, audio("Giraffes")},
                               {kHenSound, audio("Hens")},
                               {kSparrowSound, audio("Sparrows")},
                               {kFlockSound, audio("Flock")},
                               {kRoosterSound, audio("Rooster")},
                               {kElephantSound, audio("Elephants")},
                               {kDeerSound, audio("Deer")},
                               {kZebraSound, audio("Zebras")},
                               {kPaddockGoatSound, audio("PaddockGoats")},
                               {kL3Music, std::string(kTruckPlayer2) + "/Music"}});
  f["EnvLight"] = "EnvLight";
  f["RotateSpeed"] = 1.2;
  f["intensity"] = 1.3;
  f["T2Audiolistener"] = CompRef(std::string(kTruckPlayer2) + "/TAudiolistener", "AudioListener");
  f["TruckPlayer"] = CompRef(playscene::TruckRoot(0), "VehicleController");
  f["CutsceneCamera"] = cams;
  for (const char* k : {"warningPanel", "warnBTN", "fuelFilling", "f0", "f1", "objects"}) f[k] = common[k];
  f["currentIndex"] = 6;
  f["slider"] = common["slider"];
  f["decreaseAmount"] = 0.05;
  f["duration"] = 5;
  for (const char* k : {"Players", "MirrorCam", "parkingCam", "eatCam", "TAudiolistener", "RightMirror", "LeftMirror",
                        "HeadLights", "LeftIndicator", "RightIndicator", "BrakeLights", "SittingCompanions", "Drivers",
                        "Battiyan", "Wipers", "truckCameraSettings"})
    f[k] = common[k];
  Node n(kController);
  n.Comp("OffroadGameplay", f);
  return n;
}

}  // namespace worldgen::offroad

namespace worldgen {

SceneFile BuildOffroadScene() {
  using namespace offroad;
  DefineMaterials();
  SceneFile scene;
  PlayOptions o;
  o.hud.city = false;
  o.hud.music = true;
  o.hud.speedBodies = {CompRef(offroadscene::kTruckPlayer2, "Rigidbody")};
  o.hud.controller = kController + "#OffroadGameplay";
  o.truckScript = "OffRoadTruckPlayer";
  o.truckScriptFields = TruckScriptFields();
  o.farClip = kFarClip;
  AddPlayCommon(scene, o);
  AddOffroadTemplates(scene);
  // A soft fill light from the north-west, the controller's EnvLight.
  Node env("EnvLight");
  env.Rot({30, 140, 0}).Comp("Light", {{"type", 0}, {"color", Col(0.7, 0.78, 0.9)}, {"intensity", 0.25}});
  scene.Add(std::move(env));
  Node world("World");
  world.Child(TerrainNode()).Child(FieldsNode()).Child(TracksNode()).Child(RiverNode()).Child(PlacesNode()).Child(AnimalsNode())
      .Child(GatesNode()).Child(FailNode());
  scene.Add(std::move(world));
  scene.Add(TruckPlayer2Node());
  scene.Add(TrailersNode());
  scene.Add(LevelsNode());
  scene.Add(AudioNode());
  scene.Add(ControllerNode());
  AddWeather(scene, {"OffroadTrackTiles1", "OffroadTrackTiles175", "OffroadGravel", "OffroadWater"});
  return scene;
}

}  // namespace worldgen
