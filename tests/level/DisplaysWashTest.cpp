// The wash finish of the shipped city scene: the wash bay's buttons cover the screen, show the
// truck clean in its cutscene, then the loading cover and the level-complete panel.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "level/CitySceneSlots.h"
#include "level/LevelSetup.h"
#include "platform/Rendering.h"

namespace truck {
namespace {

using testing::PlayMode;
using testing::PlayTest;

constexpr double kEarly = 0.1;  // s before a step is due

TEST_F(PlayTest, TheWashButtonsCleanTheTruckAndOpenTheLevelCompletePanelInTime) {
  ASSERT_TRUE(Start(PlayMode::City, 1, false));
  GamePlay& level = city();
  auto* cab = Obj(playscene::TruckPart(0, "Cab")).GetComponent<MeshRenderer>();
  level::SwapBodyMaterial(*cab, Material::Named("TruckDusty"));  // as the mission leaves it before the wash
  auto* side = Obj(playscene::TruckPart(0, "CabSideL")).GetComponent<MeshRenderer>();
  ASSERT_EQ(side->sharedMaterial()->name, "TruckDusty");
  level.TAudiolistener[0]->SetEnabled(false);
  Obj(playscene::kWash).SetActive(true);
  Obj(playscene::kRinse).SetActive(true);
  ASSERT_TRUE(Tap(playscene::kWash));
  EXPECT_TRUE(Active(playscene::kBlack));
  EXPECT_FALSE(Active(playscene::kWash));
  EXPECT_FALSE(Active(playscene::kRinse));
  EXPECT_FALSE(Obj(std::string(cityscene::kPressureWasher) + "/Spray").activeSelf());
  EXPECT_FALSE(level.GameSounds[cityscene::kWashSound]->isPlaying());

  Run(2 + kEarly);
  EXPECT_FALSE(Active(playscene::kBlack));
  EXPECT_FALSE(level.Pressurewasher->activeSelf());
  EXPECT_TRUE(level.LevelCamera[cityscene::kWashCamera]->activeSelf());
  EXPECT_TRUE(level.Particles[cityscene::kWashSparkle]->activeSelf());
  EXPECT_TRUE(level.Timelines[cityscene::kWashTimeline]->activeSelf());
  EXPECT_EQ(cab->sharedMaterial()->name, "TruckPaint0");
  EXPECT_EQ(side->sharedMaterial()->name, "TruckPaint0");
  EXPECT_FALSE(level.Firstperson->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(level.Firstperson->GetComponent<AudioListener>()->enabled());

  Run(7);
  EXPECT_TRUE(Active(playscene::kBlack));
  EXPECT_TRUE(level.Timelines[cityscene::kWashTimeline]->activeSelf());
  Run(1.5);
  EXPECT_FALSE(Active(playscene::kBlack));
  EXPECT_FALSE(level.Timelines[cityscene::kWashTimeline]->activeSelf());
  EXPECT_FALSE(level.LevelCamera[cityscene::kWashCamera]->activeSelf());
  EXPECT_TRUE(level.TAudiolistener[0]->enabled());
  EXPECT_TRUE(Active(playscene::kLoading));
  EXPECT_FALSE(Active(playscene::kLevelComplete));
  Run(5);
  EXPECT_FALSE(Active(playscene::kLoading));
  EXPECT_TRUE(Active(playscene::kLevelComplete));
}

}  // namespace
}  // namespace truck
