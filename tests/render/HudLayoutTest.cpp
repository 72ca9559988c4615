// The driving HUD of both shipped play scenes as the window lays it out at 16:9, 4:3 and 21:9:
// every control on screen, apart from the others and reachable by the mouse, each bound to its
// operation; the steering wheel turns under the mouse and the pedals hold; the driving keys
// press the HUD's own controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BannerSlots.h"
#include "PlaySceneStart.h"
#include "TestRuntime.h"
#include "ads/AdmobManager.h"
#include "level/GamePlay.h"
#include "level/PlayScenePaths.h"
#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"
#include "render/Bridges.h"
#include "render/Minimap.h"
#include "runtime/PlayerInput.h"
#include "runtime/SceneLoader.h"
#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"

namespace truck::render {
namespace {

using playscene::kControls;
constexpr const char* kScenes[] = {"GamePlay", "OffRoadGamePlay"};
using testing::Screen;
using testing::kScreens;
// The in-level banner: banner slot 2 of the boot scene's advert manager.
Rect InLevelBanner(const Screen& s) { return testing::BootBanner(s, 2); }

class HudLayoutTest : public truck::testing::RuntimeTest {
 protected:
  HudLayoutTest() {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    for (const char* name : kScenes)
      runtime.scenes().Add(name, SceneFilePreparation(ContentDir() / "scenes" / (std::string(name) + ".json")));
  }
  ~HudLayoutTest() override { VehicleKit::SetMobileControlType(MobileControlType::SteeringWheel); }

  void Load(const char* scene) {
    ASSERT_NE(truck::testing::StartSkippingIntro(runtime, scene), nullptr);
    // The HUD as the intro hands it over: the cutscene overlay and the covers gone, the controls up.
    for (const char* cover : {playscene::kCutscenepanel, playscene::kBlack, playscene::kLoading})
      runtime.FindAny(cover)->SetActive(false);
    runtime.FindAny(kControls)->SetActive(true);
    runtime.Frame();
  }
  bool UnderControls(const UiElement& e) {
    const std::string path = static_cast<const Component*>(e.source)->gameObject().Path();
    return path.rfind(std::string(kControls) + "/", 0) == 0;
  }
  std::string Name(const UiElement& e) { return static_cast<const Component*>(e.source)->gameObject().name(); }
  static bool Interactive(const UiElement& e) {
    return e.kind == UiElement::Kind::Button || e.kind == UiElement::Kind::Toggle || e.kind == UiElement::Kind::Slider;
  }
  std::vector<UiElement> Collect(const Screen& s) {
    std::vector<UiElement> ui;
    bridge->CollectUi(runtime, s.w, s.h, ui);
    return ui;
  }
  const UiElement* Find(const std::vector<UiElement>& ui, const std::string& name) {
    for (const UiElement& e : ui)
      if (Name(e) == name && e.source) return &e;
    return nullptr;
  }

  std::unique_ptr<Bridge> bridge = MakeBridge("ui");
};

// Every control of the driving HUD lies on screen, overlaps no other control, and a click at its
// centre reaches it, at each screen shape and with either steering.
TEST_F(HudLayoutTest, EveryControlIsOnScreenApartAndReachableAtEachScreenShape) {
  ASSERT_NE(bridge, nullptr);
  for (const char* scene : kScenes) {
    Load(scene);
    for (MobileControlType type : {MobileControlType::SteeringWheel, MobileControlType::TouchScreen}) {
      VehicleKit::SetMobileControlType(type);
      runtime.Frame();
      for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::string(scene) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                     (type == MobileControlType::TouchScreen ? " buttons" : " wheel"));
        const std::vector<UiElement> ui = Collect(s);
        std::vector<int> controls;
        for (int i = 0; i < static_cast<int>(ui.size()); ++i)
          if (ui[i].source && Interactive(ui[i]) && UnderControls(ui[i])) controls.push_back(i);
        ASSERT_GE(controls.size(), 20u);
        const Rect banner = InLevelBanner(s);
        for (int i : controls) {
          const Rect& r = ui[i].rect;
          const bool clear = r.x + r.w <= banner.x || banner.x + banner.w <= r.x || r.y + r.h <= banner.y ||
                             banner.y + banner.h <= r.y;
          EXPECT_TRUE(clear) << Name(ui[i]) << " lies under the in-level banner";
          EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w && r.y + r.h <= s.h) << Name(ui[i]) << " off screen";
          if (ui[i].interactable) {
            EXPECT_EQ(HitTest(ui, r.x + r.w / 2, r.y + r.h / 2), i) << Name(ui[i]) << " not reachable";
          }
          for (int j : controls) {
            if (j <= i) continue;
            const Rect& o = ui[j].rect;
            const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
            EXPECT_TRUE(apart) << Name(ui[i]) << " overlaps " << Name(ui[j]);
          }
        }
        // The round minimap finds a spot of its own, apart from every control and the banner.
        const Rect map = MinimapRect(s.w, s.h, FindMinimapObstacles(ui, {banner}, s.w, s.h));
        ASSERT_GT(map.w, 0) << "no room for the minimap";
        EXPECT_TRUE(map.x >= 0 && map.y >= 0 && map.x + map.w <= s.w && map.y + map.h <= s.h);
        std::vector<std::pair<Rect, std::string>> others{{banner, "the banner"}};
        for (int i : controls) others.push_back({ui[i].rect, Name(ui[i])});
        for (const auto& [r, name] : others)
          EXPECT_TRUE(map.x + map.w <= r.x || r.x + r.w <= map.x || map.y + map.h <= r.y || r.y + r.h <= map.y)
              << "the minimap overlaps " << name;
        const UiElement* speed = Find(ui, "Speed");
        ASSERT_NE(speed, nullptr);
        EXPECT_TRUE(speed->rect.x >= 0 && speed->rect.y >= 0 && speed->rect.x + speed->rect.w <= s.w);
        EXPECT_EQ(Find(ui, "Grip") != nullptr, type == MobileControlType::SteeringWheel);
        EXPECT_EQ(Find(ui, "SteerLeft") != nullptr, type == MobileControlType::TouchScreen);
      }
    }
  }
}

// Each button and toggle of the HUD calls something when used.
TEST_F(HudLayoutTest, EveryHudControlIsBound) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    Load(scene);
    for (Button* b : runtime.FindComponents<Button>(true)) {
      if (b->gameObject().Path().rfind(kControls, 0) != 0) continue;
      const auto* pointer = b->gameObject().GetComponent<PointerEvents>();
      EXPECT_TRUE(b->onClick.SceneCallCount() > 0 || pointer || b->gameObject().name() == "WeatherButton")
          << b->gameObject().Path() << " calls nothing";
    }
    for (Toggle* t : runtime.FindComponents<Toggle>(true)) {
      if (t->gameObject().Path().rfind(kControls, 0) != 0) continue;
      EXPECT_GT(t->onValueChanged.SceneCallCount(), 0) << t->gameObject().Path();
    }
  }
}

// The mouse drags the wheel's grip to steer and lets go to centre it; with the touch buttons,
// holding the gas pedal drives and releasing it lets go.
TEST_F(HudLayoutTest, TheMouseTurnsTheWheelAndHoldsThePedals) {
  Load("GamePlay");
  const Screen s{1280, 720};
  VehicleKit::SetMobileControlType(MobileControlType::SteeringWheel);
  runtime.Frame();
  std::vector<UiElement> ui = Collect(s);
  const UiElement* grip = Find(ui, "Grip");
  ASSERT_NE(grip, nullptr);
  bridge->PointerDown(runtime, *grip);
  bridge->SetSliderValue(runtime, *grip, 0.9f);
  runtime.Frame();
  EXPECT_NEAR(VehicleKit::driverInput().steer, 0.8f, 1e-4);
  // The wheel's picture turns with it, clockwise for a right turn.
  const std::vector<UiElement> turned = Collect(s);
  const UiElement* picture = Find(turned, "WheelImage");
  ASSERT_NE(picture, nullptr);
  EXPECT_NEAR(picture->angle, 360 - 0.8f * 135, 0.5f);
  bridge->PointerUp(runtime, *grip);
  for (int i = 0; i < 30; ++i) runtime.Frame();
  EXPECT_FLOAT_EQ(VehicleKit::driverInput().steer, 0) << "the released wheel comes back";

  VehicleKit::SetMobileControlType(MobileControlType::TouchScreen);
  runtime.Frame();
  ui = Collect(s);
  for (const char* name : {"Accelerate", "SteerRight"}) {
    const UiElement* pedal = Find(ui, name);
    ASSERT_NE(pedal, nullptr) << name;
    bridge->PointerDown(runtime, *pedal);
  }
  runtime.Frame();
  EXPECT_FLOAT_EQ(VehicleKit::driverInput().throttle, 1);
  EXPECT_FLOAT_EQ(VehicleKit::driverInput().steer, 1);
  for (const char* name : {"Accelerate", "SteerRight"}) bridge->PointerUp(runtime, *Find(ui, name));
  runtime.Frame();
  EXPECT_FLOAT_EQ(VehicleKit::driverInput().throttle, 0);
  EXPECT_FLOAT_EQ(VehicleKit::driverInput().steer, 0);
}

// The driving keys press the HUD's own controls: lights and indicators are toggles, the wiper
// key alternates between the wipers' two buttons, the engine key stops the engine.
TEST_F(HudLayoutTest, TheDrivingKeysPressTheHudControls) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    Load(scene);
    auto check = [&](auto& level) {
      GameObject& lights = *level.HeadLights[0];
      GameObject& left = *level.LeftIndicator[0];
      GameObject& right = *level.RightIndicator[0];
      Animator& wipers = *level.Wipers[0];
      DriverCommandApplier keys;
      keys.Apply(runtime, {.toggleLights = true});
      EXPECT_TRUE(lights.activeSelf());
      keys.Apply(runtime, {.leftIndicator = true});
      keys.Apply(runtime, {.rightIndicator = true});
      EXPECT_TRUE(left.activeSelf());
      EXPECT_TRUE(right.activeSelf());
      keys.Apply(runtime, {.toggleLights = true});
      EXPECT_FALSE(lights.activeSelf());
      keys.Apply(runtime, {.toggleWipers = true});
      EXPECT_TRUE(wipers.GetBool("WiperOn"));
      keys.Apply(runtime, {.toggleWipers = true});
      EXPECT_FALSE(wipers.GetBool("WiperOn"));
      EXPECT_TRUE(wipers.GetBool("WiperOff"));
      keys.Apply(runtime, {.toggleEngine = true});
      EXPECT_FALSE(runtime.FindAny(kControls)->activeSelf()) << "the engine key pressed ENGINE OFF";
    };
    if (std::string(scene) == "GamePlay")
      check(*GamePlay::gamePlayInstance);
    else
      check(*OffroadGameplay::instance);
  }
}

// Offroad's music switch shows one button at a time, labelled with the music's state, in the
// controls and the pause menu alike; a press switches both.
TEST_F(HudLayoutTest, TheMusicSwitchShowsOneButtonWithTheMusicsState) {
  Load("OffRoadGamePlay");
  const std::string pause = std::string(playscene::kPausePanel) + "/Window/";
  auto shown = [&](const std::string& at) {
    std::string out;
    for (const char* name : {"MusicON", "MusicOff"})
      if (runtime.FindAny(at + name)->activeSelf()) out += (out.empty() ? "" : "+") + std::string(name);
    return out;
  };
  const std::string controls = std::string(kControls) + "/";
  EXPECT_EQ(shown(controls), "MusicOff");
  EXPECT_EQ(shown(pause), "MusicOff");
  EXPECT_EQ(runtime.FindAny(controls + "MusicOff")->GetComponentInChildren<Text>()->text, "MUSIC: ON");
  ASSERT_TRUE(runtime.FindAny(controls + "MusicOff")->GetComponent<Button>()->Press());
  EXPECT_EQ(shown(controls), "MusicON");
  EXPECT_EQ(shown(pause), "MusicON");
  EXPECT_EQ(runtime.FindAny(controls + "MusicON")->GetComponentInChildren<Text>()->text, "MUSIC: OFF");
}

// The level's cash manager keeps the balance it shows (the level-complete panel's total) on the
// stored one.
TEST_F(HudLayoutTest, TheLevelsBalanceFollowsTheStoreWithinHalfASecond) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    Load(scene);
    PrefsStore::SetInt(keys::TotalCash, 4321);
    for (int i = 0; i < 31; ++i) runtime.Frame();  // half a second at 60 frames/s, and one more
    EXPECT_EQ(runtime.FindAny(playscene::kTotalScore)->GetComponent<Text>()->text, "4321");
  }
}

}  // namespace
}  // namespace truck::render
