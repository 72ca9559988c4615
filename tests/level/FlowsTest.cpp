// The level end flows in the shipped play scenes: pause and resume, restart, home and next
// level with their advert breaks, one flow at a time.
#include <gtest/gtest.h>

#include <string>

#include "PlayFixture.h"
#include "level/PlayScenePaths.h"
#include "core/ProgressKeys.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "runtime/PlayerInput.h"

namespace truck {
namespace {

using testing::PlayMode;
using testing::PlayTest;
using A = AdsRemoteCheck;

using playscene::kControls;
using playscene::kLoading;
using playscene::kPausePanel;
using playscene::kPauseButton;
using playscene::kResume;
using playscene::kNextLevel;
constexpr const char* kFlowSeconds = "every flow takes 6 s";
constexpr double kFlow = 6;          // s from the tap to the end of every flow
constexpr double kEarly = 0.1;       // s before that end
constexpr float kVolume = 3.0f / 7;  // the volume bar three segments up

class FlowsTest : public PlayTest {
 protected:
  Rigidbody& TruckBody() {
    const auto& players = mode_ == PlayMode::City ? city().Players : offroad().Players;
    return *players[GarageManager::currentTruckIndex]->GetComponent<Rigidbody>();
  }
  AudioSource& DrivingSound() {
    const int sound = playscene::kPauseSilencedSound;
    return mode_ == PlayMode::City ? *city().GameSounds[sound] : *offroad().GameSounds[sound];
  }
  // The HUD as the player has it after starting the engine.
  void ShowControls() { Obj(kControls).SetActive(true); }
  void OpenLevelComplete() { Obj(playscene::kLevelComplete).SetActive(true); }
};

// Without a facade every flow still covers the screen, takes its full time and ends where it
// should: the pause menu, the same level again, the menu, or the next level.
TEST_F(FlowsTest, EveryFlowShowsTheLoadingCoverAndTakesItsFullTimeWithoutTheFacade) {
  struct Case {
    const char* op;
    const char* scene;  // nullptr: no load, the pause menu opens
    int levelAfter;
  };
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    const std::string play = SceneOf(mode);
    const Case cases[] = {{"pause", nullptr, 2},
                          {"RestartLevel", play.c_str(), 2},
                          {"home", "MainMenu", 2},
                          {"NextLevel", play.c_str(), 3}};
    for (const Case& c : cases) {
      SCOPED_TRACE(play + " " + c.op);
      // The offroad pause and home take the city's shape; their own tests cover them.
      if (mode == PlayMode::Offroad && !c.scene) continue;
      if (mode == PlayMode::Offroad && std::string(c.scene) == "MainMenu") continue;
      ASSERT_TRUE(Start(mode, 2, false));
      Call(c.op);
      EXPECT_TRUE(Active(kLoading));
      Run(kFlow - kEarly);
      EXPECT_TRUE(log->loads.empty()) << kFlowSeconds;
      EXPECT_FALSE(Active(kPausePanel)) << kFlowSeconds;
      Run(2 * kEarly);
      if (c.scene) {
        ASSERT_EQ(log->loads.size(), 1u);
        EXPECT_EQ(log->loads[0], c.scene);
      } else {
        EXPECT_TRUE(log->loads.empty());
        EXPECT_TRUE(Active(kPausePanel));
        EXPECT_FALSE(Active(kLoading));
      }
      EXPECT_EQ(LevelNumber(mode), c.levelAfter);
    }
  }
}

// Pause holds the truck and mutes the level; resume brings back the volume the player had set,
// which the volume bar still shows.
TEST_F(FlowsTest, PauseThenResumeRestoresTheVolumeAndReleasesTheTruck) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    ASSERT_TRUE(Start(mode, 1));
    ShowControls();
    for (float volume : {kVolume, 1.0f}) {
      SCOPED_TRACE(std::string(SceneOf(mode)) + " " + std::to_string(volume));
      AudioListener::SetVolume(volume);
      ASSERT_TRUE(Tap(kPauseButton));
      EXPECT_FLOAT_EQ(TruckBody().drag, 10);
      EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
      EXPECT_FALSE(DrivingSound().enabled());
      EXPECT_DOUBLE_EQ(Time::timeScale(), 1) << "the world runs on under the pause menu";
      Run(kFlow + kEarly);
      if (AdvertUp()) CloseAdvert();
      ASSERT_TRUE(Active(kPausePanel));
      ASSERT_TRUE(Tap(kResume));
      EXPECT_FALSE(Active(kPausePanel));
      EXPECT_FLOAT_EQ(AudioListener::volume(), volume);
      EXPECT_FLOAT_EQ(TruckBody().drag, 0.01f);
      EXPECT_TRUE(DrivingSound().enabled());
      if (mode == PlayMode::Offroad) {
        EXPECT_FLOAT_EQ(offroad().TruckPlayer2->GetComponent<Rigidbody>()->drag, 0.01f);
      }
    }
  }
}

// The pause key (Esc, a controller's start button) opens the pause menu and, pressed there,
// resumes; pressed while the pause break runs it does nothing.
TEST_F(FlowsTest, ThePauseKeyPausesAndResumes) {
  ASSERT_TRUE(Start(PlayMode::City, 1, false));
  ShowControls();
  DriverCommandApplier keys;
  keys.Apply(runtime, {.pause = true});
  EXPECT_TRUE(Active(kLoading));
  Run(1);
  keys.Apply(runtime, {.pause = true});
  Run(kFlow);
  ASSERT_TRUE(Active(kPausePanel));
  keys.Apply(runtime, {.pause = true});
  EXPECT_FALSE(Active(kPausePanel));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

// The next-level gate runs after the level number has counted on: leaving the first level asks
// the second level's switch, and leaving the fifth asks none and ends the mode.
TEST_F(FlowsTest, TheNextLevelGateAsksTheSwitchOfTheLevelAboutToBePlayed) {
  struct Case {
    PlayMode mode;
    int level;
    int switchOn;  // the only next-level switch left on (1..5)
    bool advert;
  };
  const Case cases[] = {{PlayMode::City, 0, 2, true},     {PlayMode::City, 0, 1, false},
                        {PlayMode::City, 4, 5, false},    {PlayMode::Offroad, 0, 2, true},
                        {PlayMode::Offroad, 0, 1, false}, {PlayMode::Offroad, 4, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SceneOf(c.mode)) + " level " + std::to_string(c.level) + " switch " +
                 std::to_string(c.switchOn));
    bool* city[] = {&A::interstitial_complete_level_1, &A::interstitial_complete_level_2,
                    &A::interstitial_complete_level_3, &A::interstitial_complete_level_4,
                    &A::interstitial_complete_level_5};
    bool* off[] = {&A::interstitial_next_offroadlevel_1, &A::interstitial_next_offroadlevel_2,
                   &A::interstitial_next_offroadlevel_3, &A::interstitial_next_offroadlevel_4,
                   &A::interstitial_next_offroadlevel_5};
    for (int i = 0; i < 5; ++i) *(c.mode == PlayMode::City ? city : off)[i] = i + 1 == c.switchOn;
    ASSERT_TRUE(Start(c.mode, c.level));
    LoadInterstitial();
    OpenLevelComplete();
    ASSERT_TRUE(Tap(kNextLevel));
    EXPECT_FALSE(Active(playscene::kLevelComplete));
    EXPECT_TRUE(Active(kLoading));
    Run(4 + kEarly);
    EXPECT_EQ(AdvertUp(), c.advert);
    if (AdvertUp()) CloseAdvert();
    Run(2);
    ASSERT_EQ(log->loads.size(), 1u);
    EXPECT_EQ(log->loads[0], c.level == 4 ? "MainMenu" : SceneOf(c.mode));
    EXPECT_EQ(LevelNumber(c.mode), c.level + 1);
  }
}

// Leaving the fifth city level opens the offroad mode: both keys are stored before the menu
// loads; the offroad mode's end stores nothing.
TEST_F(FlowsTest, FinishingTheFifthCityLevelStoresTheModeKeysBeforeTheMenuLoads) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(SceneOf(mode));
    PrefsStore::SetInt(keys::OpenModesOnMenu, 0);
    PrefsStore::SetInt(keys::Modes, 0);
    ASSERT_TRUE(Start(mode, 4, false));
    Call("NextLevel");
    Run(kFlow - kEarly);
    ASSERT_TRUE(log->loads.empty());
    const int expected = mode == PlayMode::City ? 1 : 0;
    EXPECT_EQ(PrefsStore::GetInt(keys::OpenModesOnMenu, -1), expected);
    EXPECT_EQ(PrefsStore::GetInt(keys::Modes, -1), expected);
    Run(2 * kEarly);
    ASSERT_EQ(log->loads.size(), 1u);
    EXPECT_EQ(log->loads[0], "MainMenu");
    EXPECT_EQ(LevelNumber(mode), 5);
  }
}

// Each gate asks its own switch family at the level being played, and only with the adverts on
// at all.
TEST_F(FlowsTest, EveryGateAsksItsOwnSwitchOfTheCurrentLevel) {
  struct Gate {
    const char* op;
    bool* citySwitch;     // of the third level
    bool* offroadSwitch;  // of the third level
  };
  const Gate gates[] = {{"HomeButtonInterstitials", &A::interstitial_home_level_3,
                         &A::interstitial_home_offroadlevel_3},
                        {"RestartLevelInterstitials", &A::interstitial_restart_level_3,
                         &A::interstitial_restart_offroadlevel_3},
                        {"PauseLevelInterstitials", &A::interstitial_pause_level_3,
                         &A::interstitial_pause_offroadlevel_3},
                        {"FailLevelInterstitials", &A::interstitial_fail_level_3,
                         &A::interstitial_fail_offroadlevel_3},
                        {"NextInterstitialLevel", &A::interstitial_complete_level_3,
                         &A::interstitial_next_offroadlevel_3}};
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    ASSERT_TRUE(Start(mode, 2));
    for (const Gate& g : gates) {
      SCOPED_TRACE(std::string(SceneOf(mode)) + " " + g.op);
      bool* own = mode == PlayMode::City ? g.citySwitch : g.offroadSwitch;
      bool* other = mode == PlayMode::City ? g.offroadSwitch : g.citySwitch;
      struct Step {
        bool own, other, adsOn, advert;
      } steps[] = {
          {true, false, true, true}, {false, true, true, false}, {true, true, false, false}};
      for (const Step& s : steps) {
        *own = s.own;
        *other = s.other;
        A::ads_enabled = s.adsOn;
        LoadInterstitial();
        Call(g.op);
        Run(0.1);
        EXPECT_EQ(AdvertUp(), s.advert) << "own " << s.own << " other " << s.other;
        if (AdvertUp()) CloseAdvert();
      }
      *own = *other = true;
      A::ads_enabled = true;
    }
  }
}

// The first flow wins: a second tap on any flow button while one is under way is ignored, so
// the level number counts once, one scene loads, and pause cannot mute a level that is leaving.
TEST_F(FlowsTest, ASecondTapWhileAFlowIsUnderWayIsIgnored) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;  // tapped 0.3 s later, with the level-complete panel open again
    const char* scene;
    int levelAfter;
  };
  const Case cases[] = {
      {"double tap on next level", kNextLevel, kNextLevel, "GamePlay", 2},
      {"pause during the next-level wait", kNextLevel, kPauseButton, "GamePlay", 2},
      {"restart then next level", playscene::kCompleteRestart, kNextLevel,
       "GamePlay", 1},
      {"home then restart", playscene::kFailHome, playscene::kFailRestart,
       "MainMenu", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(PlayMode::City, 1, false));
    ShowControls();
    OpenLevelComplete();
    Obj(playscene::kLevelFail).SetActive(true);
    AudioListener::SetVolume(1);
    ASSERT_TRUE(Tap(c.first));
    Run(0.3);
    OpenLevelComplete();
    Tap(c.second);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    Run(2 * kFlow);
    ASSERT_EQ(log->loads.size(), 1u);
    EXPECT_EQ(log->loads[0], c.scene);
    EXPECT_EQ(MainMenu::levelno, c.levelAfter);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
  }
}

}  // namespace
}  // namespace truck
