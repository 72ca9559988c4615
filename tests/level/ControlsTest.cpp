// The vehicle and HUD controls of both play scenes: engine, volume bar, camera views, the
// per-truck switches, the control type, and what a missing truck part does to each.
#include <gtest/gtest.h>

#include <string>

#include "PlayFixture.h"
#include "level/PlayScenePaths.h"
#include "core/ProgressKeys.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "runtime/PlayerInput.h"

namespace truck {
namespace {

using testing::PlayMode;
using testing::PlayTest;

using playscene::kControls;
using playscene::kStartengine;
constexpr float kStep = 1.0f / 7;

class ControlsTest : public PlayTest {
 protected:
  // Runs `f` on the loaded level's controller, whichever class it is.
  template <class F>
  decltype(auto) Level(F&& f) {
    return mode_ == PlayMode::City ? f(city()) : f(offroad());
  }
  int Truck() const { return GarageManager::currentTruckIndex; }
  Rigidbody& Body(const Ref<GameObject>& o) { return *o->GetComponent<Rigidbody>(); }
  Rigidbody& TruckBody() {
    return Level([&](auto& l) -> Rigidbody& { return Body(l.Players[Truck()]); });
  }
  VehicleController& TruckKit() {
    return Level([&](auto& l) -> VehicleController& {
      return *l.Players[Truck()]->template GetComponent<VehicleController>();
    });
  }
  int LitSegments() {
    return Level([](auto& l) {
      int n = 0;
      for (const auto& s : l.objects) n += s->activeSelf();
      return n;
    });
  }
  int Index() {
    return Level([](auto& l) { return l.currentIndex; });
  }
  bool DriversShown() {
    return Level([](auto& l) {
      for (const auto& d : l.Drivers)
        if (!d->activeSelf()) return false;
      return true;
    });
  }
};

const PlayMode kModes[] = {PlayMode::City, PlayMode::Offroad};

// The bar stops at its ends while the volume goes on to its own; after a pause (volume 0) the
// bar still shows its level and the next step raises the volume from where it is.
TEST_F(ControlsTest, TheVolumeBarAndTheMasterVolumeClampEachOnItsOwn) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    ASSERT_EQ(Index(), 6);
    ASSERT_EQ(LitSegments(), 7);
    AudioListener::SetVolume(0.5f);
    Call("IncreaseVolume");
    EXPECT_EQ(Index(), 6);
    EXPECT_EQ(LitSegments(), 7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f + kStep);
    for (int i = 0; i < 5; ++i) Call("IncreaseVolume");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);

    for (int i = 0; i < 7; ++i) Call("DecreaseVolume");
    EXPECT_EQ(Index(), -1);
    EXPECT_EQ(LitSegments(), 0);
    EXPECT_NEAR(AudioListener::volume(), 0, 1e-6);
    AudioListener::SetVolume(0.5f);
    Call("DecreaseVolume");
    EXPECT_EQ(Index(), -1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f - kStep);
    for (int i = 0; i < 5; ++i) Call("DecreaseVolume");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);

    // The pause mutes the level but leaves the bar alone.
    for (int i = 0; i < 3; ++i) Call("IncreaseVolume");
    AudioListener::SetVolume(0);
    EXPECT_EQ(LitSegments(), 3);
    Call("IncreaseVolume");
    EXPECT_EQ(LitSegments(), 4);
    EXPECT_FLOAT_EQ(AudioListener::volume(), kStep);
  }
}

// City: the start button toggles the engine, so a second press with the engine running stops
// it while the controls stay up and the truck is free; the stop button holds the truck.
TEST_F(ControlsTest, CityStartEngineTogglesAndKillEngineHoldsTheTruck) {
  ASSERT_TRUE(Start(PlayMode::City, 0, false));
  TruckBody().interpolation = RigidbodyInterpolation::None;
  Call("StartEngine");
  EXPECT_TRUE(TruckKit().engineRunning);
  EXPECT_FLOAT_EQ(TruckBody().drag, 0);
  EXPECT_EQ(TruckBody().interpolation, RigidbodyInterpolation::Interpolate);
  EXPECT_TRUE(Active(kControls));
  EXPECT_FALSE(Active(kStartengine));
  Call("StartEngine");
  EXPECT_FALSE(TruckKit().engineRunning);
  EXPECT_TRUE(Active(kControls));
  EXPECT_FLOAT_EQ(TruckBody().drag, 0);
  Call("StartEngine");
  Call("KillEngine");
  EXPECT_FALSE(TruckKit().engineRunning);
  EXPECT_FLOAT_EQ(TruckBody().drag, 10);
  EXPECT_FALSE(Active(kControls));
  EXPECT_TRUE(Active(kStartengine));
}

// Offroad stops and starts whatever truck the kit drives (the fixed truck in the third level)
// and in every level also sets the fixed truck's drag.
TEST_F(ControlsTest, OffroadStopAndStartSetTheFixedTrucksDragInEveryLevel) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE("offroad level " + std::to_string(level));
    ASSERT_TRUE(Start(PlayMode::Offroad, level, false));
    VehicleController* driven = VehicleKit::PlayerVehicle();
    ASSERT_NE(driven, nullptr);
    Rigidbody& fixed = Body(offroad().TruckPlayer2);
    EXPECT_EQ(driven == offroad().TruckPlayer2->GetComponent<VehicleController>(), level == 2);
    Call("StartEngine");
    EXPECT_TRUE(driven->engineRunning);
    EXPECT_FLOAT_EQ(TruckBody().drag, 0.01f);
    EXPECT_FLOAT_EQ(fixed.drag, 0.01f);
    EXPECT_EQ(fixed.interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(Active(kControls));
    Call("StartEngine");
    EXPECT_TRUE(driven->engineRunning) << "offroad start always starts";
    Call("KillEngine");
    EXPECT_FALSE(driven->engineRunning);
    EXPECT_FLOAT_EQ(TruckBody().drag, 10);
    EXPECT_FLOAT_EQ(fixed.drag, 7);
    EXPECT_FALSE(Active(kControls));
    EXPECT_TRUE(Active(kStartengine));
  }
}

// The three tests of the camera change run one after the other: with the hood mode allowed,
// only the third-person and wheel views end outside; without it the in-cab views change nothing.
TEST_F(ControlsTest, CameraChangeFitsTheViewToTheNextModeWithAndWithoutTheHoodMode) {
  struct Case {
    bool hood;
    CameraMode from;  // the mode before the press
    float nearClip;   // afterwards; 1 = left as it was
    bool mirror;      // the mirror camera afterwards (it starts on)
    bool drivers;     // afterwards (they start hidden)
  };
  const Case cases[] = {
      {false, CameraMode::ThirdPerson, 1, true, false},  // into first-person: nothing changes
      {false, CameraMode::FirstPerson, 3, true, true},   // into the wheel view
      {false, CameraMode::Wheel, 1, true, false},        // into the fixed view
      {false, CameraMode::Top, 3, false, true},          // back to third-person
      {true, CameraMode::ThirdPerson, 0.3f, true, false},
      {true, CameraMode::FirstPerson, 3, true, true},
      {true, CameraMode::Wheel, 0.3f, true, false},
      {true, CameraMode::Cinematic, 0.3f, true, false},
      {true, CameraMode::Top, 3, false, true},
  };
  for (PlayMode mode : kModes) {
    ASSERT_TRUE(Start(mode, 0, false));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SceneOf(mode)) + (c.hood ? " hood, from " : " no hood, from ") +
                   std::to_string(static_cast<int>(c.from)));
      Level([&](auto& l) {
        auto& kit = *l.RigCamera->template GetComponent<VehicleCamera>();
        kit.useHoodCameraMode = c.hood;
        kit.cameraMode = c.from;
        kit.renderingCamera()->nearClipPlane = 1;
        l.MirrorCam[Truck()]->SetActive(true);
        for (const auto& d : l.Drivers) d->SetActive(false);
        Call("CameraChange");
        EXPECT_EQ(static_cast<int>(kit.cameraMode), (static_cast<int>(c.from) + 1) % kCameraModeCount);
        EXPECT_FLOAT_EQ(kit.renderingCamera()->nearClipPlane, c.nearClip);
        EXPECT_EQ(l.MirrorCam[Truck()]->activeSelf(), c.mirror);
        EXPECT_EQ(DriversShown(), c.drivers);
      });
    }
  }
}

// The HUD's switches reach the driven truck's own parts (here the second truck of the garage).
TEST_F(ControlsTest, TheHudSwitchesTurnTheDrivenTrucksParts) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    GarageManager::currentTruckIndex = 1;
    ASSERT_TRUE(Start(mode, 0, false));
    ASSERT_EQ(Truck(), 1);
    Obj(kControls).SetActive(true);
    const std::string hud = std::string(kControls) + "/";
    Level([&](auto& l) {
      struct Switch {
        const char* toggle;
        const Array<Ref<GameObject>>* part;
      };
      const Switch switches[] = {{"ToggleHeadLights", &l.HeadLights},
                                 {"ToggleLeftInd", &l.LeftIndicator},
                                 {"ToggleRightInd", &l.RightIndicator},
                                 {"ToggleLeftMirror", &l.LeftMirror},
                                 {"ToggleRightMirror", &l.RightMirror}};
      for (const Switch& s : switches) {
        SCOPED_TRACE(s.toggle);
        Toggle& t = *Obj(hud + s.toggle).template GetComponent<Toggle>();
        const bool other = (*s.part)[0]->activeSelf();
        for (int press = 0; press < 2; ++press) {
          ASSERT_TRUE(t.Press());
          EXPECT_EQ((*s.part)[1]->activeSelf(), t.isOn());
          EXPECT_EQ((*s.part)[0]->activeSelf(), other) << "another truck's part";
        }
      }
      Animator& wipers = *l.Wipers[1];
      ASSERT_TRUE(Tap(hud + "WipersOn"));
      EXPECT_TRUE(wipers.GetBool("WiperOn"));
      EXPECT_FALSE(wipers.GetBool("WiperOff"));
      ASSERT_TRUE(Tap(hud + "WipersOff"));
      EXPECT_FALSE(wipers.GetBool("WiperOn"));
      EXPECT_TRUE(wipers.GetBool("WiperOff"));
      Call("trucktrailerLightsoff");
      for (const auto& lights : l.Battiyan) EXPECT_FALSE(lights->activeSelf());
    });
  }
}

// The control type is stored and handed to the kit, and a new run starts with the stored one
// whatever the kit held before.
TEST_F(ControlsTest, TheStoredControlTypeIsWrittenByThePauseMenuAndAppliedByTheSetUp) {
  ASSERT_FALSE(PrefsStore::HasKey(keys::Control));
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    VehicleKit::SetMobileControlType(MobileControlType::TouchScreen);
    ASSERT_TRUE(Start(mode, 0, false));
    EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::SteeringWheel)
        << "nothing stored: the key's default";
  }
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    Call("ControlTouch");
    EXPECT_EQ(PrefsStore::GetInt(keys::Control, -1), 1);
    EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::TouchScreen);
    Call("ControlSteering");
    EXPECT_EQ(PrefsStore::GetInt(keys::Control, -1), 0);
    EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::SteeringWheel);

    struct Case {
      int stored;
      MobileControlType before, after;
    };
    const Case cases[] = {{1, MobileControlType::SteeringWheel, MobileControlType::TouchScreen},
                          {0, MobileControlType::TouchScreen, MobileControlType::SteeringWheel}};
    for (const Case& c : cases) {
      SCOPED_TRACE("stored " + std::to_string(c.stored));
      PrefsStore::SetInt(keys::Control, c.stored);
      VehicleKit::SetMobileControlType(c.before);
      Start(mode, 1, false);
      EXPECT_EQ(VehicleKit::mobileControlType(), c.after);
    }
  }
}

// A truck without wipers: the unguarded wiper operation fails with an error line and play goes
// on. A truck without a mirror camera: the guarded camera change swallows it after switching
// the kit's mode.
TEST_F(ControlsTest, AMissingTruckPartIsLoggedWhereUnguardedAndSwallowedWhereGuarded) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    Obj(kControls).SetActive(true);
    Level([&](auto& l) {
      l.Wipers[Truck()] = nullptr;
      l.MirrorCam[Truck()] = nullptr;
    });
    Log::ClearCapture();
    ASSERT_TRUE(Tap(std::string(kControls) + "/WipersOn"));
    EXPECT_TRUE(Log::Contains("WipersOn"));
    EXPECT_EQ(Log::Count("failed"), 1u);

    Log::ClearCapture();
    auto& kit = *Level([](auto& l) { return l.RigCamera->template GetComponent<VehicleCamera>(); });
    kit.cameraMode = CameraMode::ThirdPerson;
    ASSERT_TRUE(Tap(std::string(kControls) + "/CameraChange"));
    EXPECT_EQ(kit.cameraMode, CameraMode::FirstPerson);
    EXPECT_FALSE(Log::Contains("failed"));

    runtime.Frame();
    Call("IncreaseVolume");
    Call("DecreaseVolume");
    EXPECT_EQ(Index(), 5) << "play goes on";
  }
}

// The hazard lights light both indicators of the driven truck in step; switched off, each
// indicator shows its own toggle again, whatever was pressed meanwhile. The HORN sounds the
// truck's own horn while held.
TEST_F(ControlsTest, HazardLightsOverrideTheIndicatorsAndTheHornSoundsWhileHeld) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    GarageManager::currentTruckIndex = 1;
    ASSERT_TRUE(Start(mode, 0, false));
    Obj(kControls).SetActive(true);
    const std::string hud = std::string(kControls) + "/";
    Toggle& hazards = *Obj(hud + "ToggleHazards").GetComponent<Toggle>();
    Toggle& left = *Obj(hud + "ToggleLeftInd").GetComponent<Toggle>();
    Toggle& right = *Obj(hud + "ToggleRightInd").GetComponent<Toggle>();
    Level([&](auto& l) {
      GameObject& leftLamp = *l.LeftIndicator[1];
      GameObject& rightLamp = *l.RightIndicator[1];
      ASSERT_TRUE(left.Press());  // left indicator on before the hazards
      ASSERT_TRUE(hazards.Press());
      EXPECT_TRUE(leftLamp.activeSelf());
      EXPECT_TRUE(rightLamp.activeSelf());
      Run(0.5);
      auto lit = [](GameObject& lamp) { return lamp.children().front()->activeSelf(); };
      EXPECT_EQ(lit(leftLamp), lit(rightLamp)) << "they blink together";
      for (GameObject* lamp : {&leftLamp, &rightLamp}) {
        const AudioSource* tick = lamp->GetComponent<AudioSource>();
        ASSERT_TRUE(tick && tick->clip) << lamp->name() << " has no tick";
        EXPECT_FALSE(tick->clip->file().empty()) << "the tick has no sound file";
      }
      // Toggles pressed while the hazards blink: the lamps stay on, the toggles are remembered.
      ASSERT_TRUE(left.Press());
      ASSERT_TRUE(right.Press());
      EXPECT_TRUE(leftLamp.activeSelf());
      EXPECT_TRUE(rightLamp.activeSelf());
      ASSERT_TRUE(hazards.Press());
      EXPECT_FALSE(leftLamp.activeSelf());
      EXPECT_TRUE(rightLamp.activeSelf());
      EXPECT_FALSE(l.LeftIndicator[0]->activeSelf()) << "another truck's lamp";

      VehicleController& kit = TruckKit();
      ASSERT_TRUE(kit.hornSound);
      GameObject& horn = Obj(hud + "Horn");
      ui_input::PointerDown(*horn.GetComponent<Button>());
      EXPECT_TRUE(kit.hornSounding());
      EXPECT_EQ(kit.hornSound->pitch, kit.hornPitch);
      ui_input::PointerUp(*horn.GetComponent<Button>());
      EXPECT_FALSE(kit.hornSounding());
    });
  }
}

}  // namespace
}  // namespace truck
