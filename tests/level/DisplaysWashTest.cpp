// The wash finish of the shipped city scene: the wash bay's buttons cover the screen, show the
// truck clean in its cutscene, then the loading cover and the level-complete panel.
#include <gtest/gtest.h>

#include "PlayFixture.h"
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
  auto* cab = Obj("Trucks/Truck0/Cab").GetComponent<MeshRenderer>();
  level::SwapBodyMaterial(*cab, Material::Named("TruckDusty"));  // as the mission leaves it before the wash
  auto* side = Obj("Trucks/Truck0/CabSideL").GetComponent<MeshRenderer>();
  ASSERT_EQ(side->sharedMaterial()->name, "TruckDusty");
  level.TAudiolistener[0]->SetEnabled(false);
  Obj("Canvas/WashButtons/Wash").SetActive(true);
  Obj("Canvas/WashButtons/Rinse").SetActive(true);
  ASSERT_TRUE(Tap("Canvas/WashButtons/Wash"));
  EXPECT_TRUE(Active("Canvas/Black"));
  EXPECT_FALSE(Active("Canvas/WashButtons/Wash"));
  EXPECT_FALSE(Active("Canvas/WashButtons/Rinse"));
  EXPECT_FALSE(Obj("World/Facilities/WashHall/Pressurewasher/Spray").activeSelf());
  EXPECT_FALSE(level.GameSounds[1]->isPlaying());

  Run(2 + kEarly);
  EXPECT_FALSE(Active("Canvas/Black"));
  EXPECT_FALSE(level.Pressurewasher->activeSelf());
  EXPECT_TRUE(level.LevelCamera[5]->activeSelf());
  EXPECT_TRUE(level.Particles[0]->activeSelf());
  EXPECT_TRUE(level.Timelines[4]->activeSelf());
  EXPECT_EQ(cab->sharedMaterial()->name, "TruckPaint0");
  EXPECT_EQ(side->sharedMaterial()->name, "TruckPaint0");
  EXPECT_FALSE(level.Firstperson->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(level.Firstperson->GetComponent<AudioListener>()->enabled());

  Run(7);
  EXPECT_TRUE(Active("Canvas/Black"));
  EXPECT_TRUE(level.Timelines[4]->activeSelf());
  Run(1.5);
  EXPECT_FALSE(Active("Canvas/Black"));
  EXPECT_FALSE(level.Timelines[4]->activeSelf());
  EXPECT_FALSE(level.LevelCamera[5]->activeSelf());
  EXPECT_TRUE(level.TAudiolistener[0]->enabled());
  EXPECT_TRUE(Active("Canvas/Loading"));
  EXPECT_FALSE(Active("Canvas/LevelCompletePanel"));
  Run(5);
  EXPECT_FALSE(Active("Canvas/Loading"));
  EXPECT_TRUE(Active("Canvas/LevelCompletePanel"));
}

}  // namespace
}  // namespace truck
