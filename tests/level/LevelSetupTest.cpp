#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "SceneText.h"
#include "TestRuntime.h"
#include "core/ProgressKeys.h"
#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

using testing::FixtureArrays;
using testing::FixtureEntry;
using testing::PlayMode;

constexpr float kSceneVolume = 0.25f;  // the master volume before the scene loads

class LevelSetupTest : public testing::RuntimeTest {
 protected:
  ~LevelSetupTest() override {
    MainMenu::levelno = 0;
    MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    Settings::Clear("device.memory_mb");
  }

  // Loads the fixture scene of `mode` for `level` with `truck` (and the memory tier that
  // changes nothing, unless a test sets another).
  void Load(PlayMode mode, int level, int truck) {
    mode_ = mode;
    (mode == PlayMode::City ? MainMenu::levelno : MainMenu::OffroadLevelno) = level;
    GarageManager::currentTruckIndex = truck;
    if (!Settings::Find("device.memory_mb")) Settings::Set("device.memory_mb", "5000");
    AudioListener::SetVolume(kSceneVolume);
    const char* name = mode == PlayMode::City ? "GamePlay" : "OffRoadGamePlay";
    testing::AddSceneText(runtime, name, testing::LevelFixtureScene(mode));
    ASSERT_TRUE(runtime.LoadNow(name));
  }

  GameObject& Object(const std::string& path) {
    GameObject* o = runtime.FindAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Active(const std::string& path) { return Object(path).activeSelf(); }
  VehicleCamera& KitCamera() { return *Object("Rig").GetComponent<VehicleCamera>(); }
  Camera& View() { return *Object("Rig/View").GetComponent<Camera>(); }
  VehicleController* Kit(const std::string& path) {
    return Object(path).GetComponent<VehicleController>();
  }
  void ExpectAt(const std::string& what, const std::string& from) {
    const Transform& a = Object(what).transform();
    const Transform& b = Object(from).transform();
    EXPECT_NEAR(Distance(a.position(), b.position()), 0, 1e-4) << what << " at " << from;
    EXPECT_NEAR(a.rotation().EulerAngles().y, b.rotation().EulerAngles().y, 1e-3)
        << what << " turned as " << from;
  }
  // Every fixture array entry whose active flag differs from the scene data, as "Field[i]".
  std::set<std::string> Switched() {
    std::set<std::string> out;
    for (const auto& [field, length] : FixtureArrays(mode_))
      for (int i = 0; i < length; ++i)
        if (Active(FixtureEntry(field, i)) != (field == "EnvParts"))
          out.insert(field + "[" + std::to_string(i) + "]");
    return out;
  }

  PlayMode mode_ = PlayMode::City;
};

struct LevelRow {
  PlayMode mode;
  int level;
  std::set<std::string> switched;  // array entries turned on (or, for EnvParts, off)
  std::string truckPose;           // the truck's start object
  std::string trailer, trailerPose;
  bool cutscenePanel;
};

std::string Name(PlayMode mode) { return mode == PlayMode::City ? "city" : "offroad"; }

const std::vector<LevelRow> kRows = {
    {PlayMode::City,
     0,
     {"Levels[0]", "EnvParts[2]", "Particles[2]", "LevelSliders[0]", "Trailers[0]", "Timelines[0]",
      "LevelCamera[0]"},
     "LevelPosition/0",
     "",
     "",
     true},
    {PlayMode::City,
     1,
     {"Levels[1]", "EnvParts[1]", "EnvParts[2]", "LevelSliders[1]", "Trailers[1]", "Timelines[3]",
      "WalkingPopulation[2]", "LevelCamera[3]"},
     "LevelPosition/1",
     "",
     "",
     true},
    {PlayMode::City,
     2,
     {"Levels[2]", "EnvParts[0]", "EnvParts[1]", "LevelSliders[2]", "Trailers[2]", "Timelines[5]",
      "LevelCamera[6]"},
     "LevelPosition/2",
     "",
     "",
     true},
    {PlayMode::City,
     3,
     {"Levels[3]", "EnvParts[0]", "EnvParts[1]", "LevelSliders[3]", "Trailers[3]", "Timelines[9]",
      "LevelCamera[10]"},
     "LevelPosition/4",
     "",
     "",
     false},
    {PlayMode::City,
     4,
     {"Levels[4]", "LevelSliders[4]", "Timelines[11]", "LevelCamera[12]"},
     "LevelPosition/5",
     "",
     "",
     false},
    {PlayMode::Offroad,
     0,
     {"Levels[0]", "Trailers[0]", "Timelines[0]"},
     "LevelPosition/0",
     "Trailers/0",
     "TrailerPosition/0",
     false},
    {PlayMode::Offroad,
     1,
     {"Levels[1]", "Trailers[1]", "Timelines[2]"},  // the timeline: the intro's first step
     "LevelPosition/1",
     "Trailers/1",
     "TrailerPosition/1",
     false},
    {PlayMode::Offroad, 2, {"Levels[2]", "Timelines[5]"}, "LevelPosition/2", "", "", false},
    {PlayMode::Offroad,
     3,
     {"Levels[3]", "Trailers[2]", "Timelines[7]"},
     "LevelPosition/3",
     "Trailers/2",
     "TrailerPosition/2",
     false},
    {PlayMode::Offroad,
     4,
     {"Levels[4]", "Trailers[3]", "Timelines[9]"},
     "LevelPosition/4",
     "Trailers/3",
     "TrailerPosition/3",
     false},
};

// Each level of each mode switches exactly its row, poses the truck (and trailer) from its
// objects, tunes the camera for the truck, restores the volume and starts one intro.
TEST_F(LevelSetupTest, EachLevelAppliesExactlyItsRow) {
  const int truck = 1;
  for (const LevelRow& row : kRows) {
    SCOPED_TRACE(Name(row.mode) + " level " + std::to_string(row.level));
    Load(row.mode, row.level, truck);
    EXPECT_EQ(Switched(), row.switched);

    const bool fixedTruck = row.mode == PlayMode::Offroad && row.level == 2;
    const std::string driven = fixedTruck ? "TruckPlayer2" : "Trucks/1";
    for (int t = 0; t < testing::kFixtureTrucks; ++t)
      EXPECT_EQ(Active("Trucks/" + std::to_string(t)), !fixedTruck && t == truck) << t;
    EXPECT_TRUE(Active(driven));
    EXPECT_EQ(KitCamera().playerCar.get(), Kit(driven));
    ExpectAt(driven, "Set/" + row.truckPose);
    if (!row.trailer.empty()) {
      ExpectAt("Set/" + row.trailer, "Set/" + row.trailerPose);
    }
    if (fixedTruck) {
      EXPECT_FALSE(Kit("TruckPlayer2")->enabled());
    }

    EXPECT_FLOAT_EQ(KitCamera().TPSDistance, 21);
    EXPECT_FLOAT_EQ(KitCamera().TPSHeight, 7);
    EXPECT_FLOAT_EQ(KitCamera().TPSPitchAngle, 10);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_TRUE(Device::ScreenNeverSleeps());
    EXPECT_EQ(Active("UI/Cutscenepanel"), row.cutscenePanel);
    if (row.mode == PlayMode::City) {
      EXPECT_TRUE(Active("UI/ENV"));
    } else {
      EXPECT_EQ(Application::targetFrameRate(), 60);
    }
    EXPECT_EQ(runtime.SequenceCount(), 1u) << "the level's intro";
    Device::SetScreenNeverSleeps(false);
  }
}

// A level number outside `Levels` ends the set-up at that step: what came before it stays, the
// camera, the volume (city), the draw distance and every per-level step do not happen.
TEST_F(LevelSetupTest, LevelOutsideTheLevelsStopsAtTheLevelsStep) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    for (int level : {5, -1}) {
      SCOPED_TRACE(Name(mode) + " level " + std::to_string(level));
      Settings::Set("device.memory_mb", "2048");
      PrefsStore::SetInt(keys::SelectedCompanion, 0);
      Load(mode, level, 0);
      EXPECT_EQ(Switched(), std::set<std::string>{});
      EXPECT_FLOAT_EQ(KitCamera().TPSDistance, VehicleCamera().TPSDistance);
      EXPECT_FLOAT_EQ(View().farClipPlane, Camera().farClipPlane);
      EXPECT_EQ(runtime.SequenceCount(), 0u);
      EXPECT_FALSE(Active("UI/Cutscenepanel"));
      if (mode == PlayMode::City) {
        // Truck and camera target come before the level root; volume and companion after.
        EXPECT_TRUE(Active("Trucks/0"));
        EXPECT_EQ(KitCamera().playerCar.get(), Kit("Trucks/0"));
        EXPECT_FLOAT_EQ(AudioListener::volume(), kSceneVolume);
        EXPECT_TRUE(Active("Seats/0/2")) << "companion not seated";
      } else {
        // Volume and companion come first; no truck is taken for a level that is not 0..4.
        EXPECT_FALSE(Active("Trucks/0"));
        EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
        EXPECT_FALSE(Active("Seats/0/2")) << "companion seated";
        EXPECT_FLOAT_EQ(Object("CutsceneCameras/0").GetComponent<Camera>()->farClipPlane, 1000);
      }
      Settings::Clear("device.memory_mb");
    }
  }
}

// A scene without the camera rig: the set-up ends at the camera target, silently.
TEST_F(LevelSetupTest, MissingCameraRigEndsTheSetUpThere) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(Name(mode));
    std::string text = testing::LevelFixtureScene(mode);
    const std::string rig = "\"RigCamera\":\"Rig\"";
    ASSERT_NE(text.find(rig), std::string::npos);
    text.replace(text.find(rig), rig.size(), "\"RigCamera\":null");
    const char* name = mode == PlayMode::City ? "GamePlay" : "OffRoadGamePlay";
    testing::AddSceneText(runtime, name, text);
    Log::ClearCapture();
    ASSERT_TRUE(runtime.LoadNow(name));
    mode_ = mode;
    EXPECT_TRUE(Active("Trucks/0"));
    EXPECT_EQ(Switched(), std::set<std::string>{});
    EXPECT_EQ(runtime.SequenceCount(), 0u);
    EXPECT_EQ(Log::Count("rror"), 0u) << "nothing is logged";
  }
}

// A truck index outside the catalogue (the garage can leave one behind) drives truck 0 rather
// than leaving the level without a truck, and says so.
TEST_F(LevelSetupTest, TruckOutsideTheCatalogueDrivesTruckZero) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    for (int truck : {-1, testing::kFixtureTrucks}) {
      SCOPED_TRACE(Name(mode) + " truck " + std::to_string(truck));
      Log::ClearCapture();
      Load(mode, 0, truck);
      EXPECT_TRUE(Active("Trucks/0"));
      EXPECT_EQ(KitCamera().playerCar.get(), Kit("Trucks/0"));
      ExpectAt("Trucks/0", "Set/LevelPosition/0");
      EXPECT_FLOAT_EQ(KitCamera().TPSDistance, 20);
      EXPECT_EQ(GarageManager::currentTruckIndex, 0);
      EXPECT_TRUE(Log::Contains("truck index " + std::to_string(truck) + " is outside"));
      EXPECT_EQ(runtime.SequenceCount(), 1u);
    }
  }
}

// The last truck has no camera settings: the camera keeps its own third-person view.
TEST_F(LevelSetupTest, TruckWithoutCameraSettingsKeepsTheCamerasView) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(Name(mode));
    Load(mode, 1, testing::kFixtureTrucks - 1);
    EXPECT_FLOAT_EQ(KitCamera().TPSDistance, VehicleCamera().TPSDistance);
    EXPECT_FLOAT_EQ(KitCamera().TPSHeight, VehicleCamera().TPSHeight);
    EXPECT_FLOAT_EQ(KitCamera().TPSPitchAngle, VehicleCamera().TPSPitchAngle);
    EXPECT_EQ(runtime.SequenceCount(), 1u);
  }
}

// Seats 0 and 2 of each truck start active, seat 1 inactive.
TEST_F(LevelSetupTest, CompanionRules) {
  struct Case {
    const char* what;
    int stored;  // -2: nothing stored
    std::vector<bool> seats;
  };
  const std::vector<Case> cases = {
      {"none stored", -2, {true, false, true}},
      {"stored -1", -1, {true, false, true}},
      {"companion 1", 1, {false, true, false}},
      {"companion 0", 0, {true, false, false}},
      {"index at the seat count", testing::kFixtureSeats, {false, false, false}},
  };
  // Cases outside, modes inside: the store keeps what a case wrote, so "none stored" goes first.
  for (const Case& c : cases) {
    for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
      SCOPED_TRACE(Name(mode) + " " + c.what);
      if (c.stored != -2) PrefsStore::SetInt(keys::SelectedCompanion, c.stored);
      Load(mode, 0, 1);
      for (int s = 0; s < testing::kFixtureSeats; ++s)
        EXPECT_EQ(Active("Seats/1/" + std::to_string(s)), c.seats[s]) << "seat " << s;
      EXPECT_TRUE(Active("Seats/0/2")) << "another truck's seats are not touched";
      EXPECT_EQ(runtime.SequenceCount(), 1u);
    }
  }
}

// A truck whose seats object is gone fails only the seating; the set-up goes on to the intro.
TEST_F(LevelSetupTest, AFailingSeatDoesNotStopTheSetUp) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(Name(mode));
    PrefsStore::SetInt(keys::SelectedCompanion, 1);
    Load(mode, 0, 1);
    // Reload with the seats object removed before the set-up runs.
    runtime.scenes().AddBuilt("Empty", [] {});
    ASSERT_TRUE(runtime.LoadNow("Empty"));
    const char* name = mode == PlayMode::City ? "GamePlay" : "OffRoadGamePlay";
    std::string text = testing::LevelFixtureScene(mode);
    const std::string seats = "\"Seats/1\"";
    text.replace(text.find(seats), seats.size(), "null");
    testing::AddSceneText(runtime, name, text);
    ASSERT_TRUE(runtime.LoadNow(name));
    EXPECT_TRUE(Active("Set/Trailers/0"));
    EXPECT_EQ(runtime.SequenceCount(), 1u);
    EXPECT_TRUE(Active("Seats/1/0")) << "seats keep the scene data";
  }
}

struct MemoryCase {
  int mb;
  float cityFar;    // 1000 = the scene's own
  int cityQuality;  // -1 = unchanged
  float offroadFar;
  float cutsceneFar;
};

TEST_F(LevelSetupTest, DrawDistanceByDeviceMemory) {
  const std::vector<MemoryCase> cases = {
      {1024, 150, -1, 150, 120},  {2048, 150, -1, 150, 120},   {2049, 180, -1, 170, 120},
      {4096, 180, -1, 170, 120},  {4097, 1000, -1, 280, 1000}, {6143, 1000, -1, 280, 1000},
      {6144, 1000, 2, 280, 1000}, {6145, 1000, 2, 320, 1000},
  };
  for (const MemoryCase& c : cases) {
    for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
      SCOPED_TRACE(Name(mode) + " " + std::to_string(c.mb) + " MB");
      QualitySettings::SetQualityLevel(0);
      Settings::Set("device.memory_mb", std::to_string(c.mb));
      Load(mode, 0, 0);
      if (mode == PlayMode::City) {
        EXPECT_FLOAT_EQ(View().farClipPlane, c.cityFar);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.cityQuality < 0 ? 0 : c.cityQuality);
      } else {
        EXPECT_FLOAT_EQ(View().farClipPlane, c.offroadFar);
        for (int i = 0; i < 4; ++i)
          EXPECT_FLOAT_EQ(
              Object("CutsceneCameras/" + std::to_string(i)).GetComponent<Camera>()->farClipPlane,
              c.cutsceneFar);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
      }
      EXPECT_EQ(runtime.SequenceCount(), 1u);
      Settings::Clear("device.memory_mb");
    }
  }
}

// The intro runs its cutscene and hands the truck over; the sky turns every frame.
TEST_F(LevelSetupTest, SkyTurnsEveryFrame) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(Name(mode));
    Load(mode, 0, 0);
    auto sky = std::make_shared<Material>();
    RenderSettings::Get().skybox = sky;
    RunUntilTime(Time::time() + 1.0);
    EXPECT_NEAR(sky->GetFloat("_Rotation"), Time::time() * 1.2, 1e-3);
  }
}

// The static instances follow the loaded scene and count as absent once it is unloaded.
TEST_F(LevelSetupTest, InstancesAreAbsentOnceTheirSceneIsUnloaded) {
  runtime.scenes().AddBuilt("Empty", [] {});
  Load(PlayMode::City, 0, 0);
  ASSERT_TRUE(GamePlay::gamePlayInstance);
  EXPECT_EQ(&GamePlay::gamePlayInstance->gameObject(), &Object("Controller"));
  Load(PlayMode::Offroad, 0, 0);
  EXPECT_FALSE(GamePlay::gamePlayInstance);
  ASSERT_TRUE(OffroadGameplay::instance);
  ASSERT_TRUE(runtime.LoadNow("Empty"));
  EXPECT_FALSE(OffroadGameplay::instance);
}

}  // namespace
}  // namespace truck
