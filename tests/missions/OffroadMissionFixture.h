#pragma once
// An offroad level of the shipped scene, run to the end of its intro, with the truck driven into
// trigger volumes by script lines (`enter`, `leave`), so every contact takes the physics path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptText.h"
#include "level/PlayFixture.h"
#include "missions/OffRoadTruckPlayer.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck::testing {

// s of game time from the load to the hand-over of each level's intro, with a frame to spare.
inline constexpr double kIntroEnd[] = {60.1, 17.1, 13.6, 13.65, 10.6};

class OffroadMissionTest : public PlayTest {
 protected:
  // Starts level `k` (zero-based) and runs its intro; a failure says why the scene did not load.
  ::testing::AssertionResult Level(int k, bool facade = false) {
    ::testing::AssertionResult loaded = Start(PlayMode::Offroad, k, facade);
    if (loaded) RunTo(kIntroEnd[k]);
    return loaded;
  }
  // Runs script lines against the level (fails the test on a script error).
  void Script(const std::string& text) {
    std::vector<std::string> printed;
    EXPECT_EQ(RunScriptText(runtime, text, "mission.script", printed), "") << text;
  }
  // Drives the truck into the trigger at `path` and lets the contact arrive.
  void Enter(const std::string& path) { Script("enter " + path + "\nwait 0.05\n"); }

  // The truck the level drives: the garage's, or the fixed truck of the third level.
  GameObject& Truck() {
    return MainMenu::OffroadLevelno == 2 ? *offroad().TruckPlayer2
                                         : *offroad().Players[GarageManager::currentTruckIndex];
  }
  Rigidbody& Body() { return *Truck().GetComponent<Rigidbody>(); }
  VehicleController& Kit() { return *Truck().GetComponent<VehicleController>(); }
  OffRoadTruckPlayer& Mission() { return *Truck().GetComponent<OffRoadTruckPlayer>(); }
  static WaypointFollower& Follower(GameObject& o) { return *o.GetComponent<WaypointFollower>(); }
  static Animator& Anim(GameObject& o) { return *o.GetComponent<Animator>(); }
};

}  // namespace truck::testing
