// The play scenes' full-screen panels hide the mission banner while they show and give it back,
// and mark the scene still behind the pause and level-end panels.
#include <gtest/gtest.h>

#include <string>

#include "render/PlaySceneStart.h"
#include "TestRuntime.h"
#include "core/ProgressKeys.h"
#include "level/PlayScenePaths.h"
#include "platform/PrefsStore.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "runtime/RenderState.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

using namespace playscene;

class FullScreenPanelTest : public testing::RuntimeTest {
 protected:
  FullScreenPanelTest() {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    runtime.scenes().Add("GamePlay", SceneFilePreparation(ContentDir() / "scenes" / "GamePlay.json"));
  }
};

TEST_F(FullScreenPanelTest, EachPanelHidesTheMissionBannerAndTheLevelEndsHoldTheScene) {
  ASSERT_NE(testing::StartSkippingIntro(runtime, "GamePlay"), nullptr);
  GameObject& banner = *runtime.FindAny(LevelBanner(0));
  const struct {
    const char* panel;
    bool still;
  } cases[] = {{kPausePanel, true},  {kLevelComplete, true}, {kLevelFail, true},
               {kWarning, false},    {kNoInternet, false},   {kWeather, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    banner.SetActive(true);
    GameObject& panel = *runtime.FindAny(c.panel);
    panel.SetActive(true);
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_EQ(RenderState::Of(runtime).stillScenePanels, c.still ? 1 : 0);
    panel.SetActive(false);
    EXPECT_TRUE(banner.activeSelf()) << "the banner comes back as it was";
    EXPECT_EQ(RenderState::Of(runtime).stillScenePanels, 0);
  }
  // A banner the level had hidden stays hidden after the panel.
  banner.SetActive(false);
  runtime.FindAny(kPausePanel)->SetActive(true);
  runtime.FindAny(kPausePanel)->SetActive(false);
  EXPECT_FALSE(banner.activeSelf());
}

// The pause menu marks the stored control type.
TEST_F(FullScreenPanelTest, ThePauseMenuMarksTheStoredControlType) {
  ASSERT_NE(testing::StartSkippingIntro(runtime, "GamePlay"), nullptr);
  const std::string window = std::string(kPausePanel) + "/Window/";
  for (int control : {1, 0}) {
    SCOPED_TRACE(control);
    PrefsStore::SetInt(keys::Control, control);
    runtime.FindAny(kPausePanel)->SetActive(true);
    runtime.Frame();
    EXPECT_EQ(runtime.FindAny(window + "ControlSteering/Mark")->activeSelf(), control == 0);
    EXPECT_EQ(runtime.FindAny(window + "ControlTouch/Mark")->activeSelf(), control == 1);
    runtime.FindAny(kPausePanel)->SetActive(false);
  }
}

}  // namespace
}  // namespace truck
