// Every offroad level played by the mission autopilot from its intro to its level-complete
// panel in the shipped scene: the legs it reports, the animal triggers the tracks pass, the
// payment and the unlock; and the first level's climbs, which the truck cannot take without its
// torque zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffroadMissionFixture.h"
#include "app/MissionAutopilot.h"
#include "core/ProgressKeys.h"
#include "level/OffroadSceneSlots.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {

using testing::OffroadMissionTest;
using namespace offroadscene;

constexpr double kRunLimit = 900;  // s of game time, well beyond the longest level

class OffroadAutopilotTest : public OffroadMissionTest {
 protected:
  MissionAutopilot& Pilot() { return MissionAutopilot::Of(runtime); }
  // Plays the loaded level until the autopilot completes or gives up.
  void Play() {
    Pilot().SetEnabled(true);
    while (Pilot().outcome() == MissionAutopilot::Outcome::Playing && Pilot().levelTime() < kRunLimit)
      runtime.Frame();
  }
  std::vector<std::string> LegTags() {
    std::vector<std::string> tags;
    for (const auto& leg : Pilot().legs()) tags.push_back(leg.tag);
    return tags;
  }
};

TEST_F(OffroadAutopilotTest, EveryLevelIsDrivenFromItsIntroToItsPanel) {
  const struct {
    int level;
    std::vector<std::string> legs;   // the pick-up and cutscene triggers, in order
    std::vector<std::string> fired;  // animal triggers beside the level's tracks
    const char* flock;               // the pigeon flock it sends up, if any
  } runs[] = {
      {0, {}, {"OrchardFly", "PastureGoats", "SpurDeer", "LodgeSparrows"}, nullptr},
      {1, {"TrailerL2", "L2Cutscene"}, {"FarmHens", "FarmRooster", "PaddockGoats", "BarnPigeons"}, "BarnFlock"},
      {2, {}, {"MillPigeons", "ForestDeer"}, "MillFlock"},
      {3, {"TrailerL4"}, {"ReserveZebras", "ReserveGiraffes", "ReserveElephants"}, nullptr},
      {4, {"TrailerL5"}, {"ForestDeer", "LumberSparrows", "MillPigeons"}, "MillFlock"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE("offroad level " + std::to_string(run.level + 1));
    const int cash = PrefsStore::GetInt(keys::TotalCash, 0);
    ASSERT_TRUE(Start(testing::PlayMode::Offroad, run.level, false));
    Play();
    ASSERT_EQ(Pilot().outcome(), MissionAutopilot::Outcome::Complete) << Pilot().failure();
    EXPECT_EQ(Pilot().completedLevel(), run.level);
    EXPECT_EQ(LegTags(), run.legs);
    EXPECT_EQ(PrefsStore::GetInt(keys::OffroadLevel(run.level), 0), 1);
    EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), cash + 500);
    for (const std::string& zone : run.fired)
      EXPECT_FALSE(Active(AnimalZone(zone))) << zone << " was not passed";
    if (run.flock) {
      const std::string trigger = std::string(kAnimals) + "/" + run.flock + "/Trigger";
      EXPECT_FALSE(Obj(trigger).GetComponent<BoxCollider>()->enabled()) << run.flock << " was not passed";
    }
    if (run.level == 0) {
      for (const auto& zone : Obj(L1TorqueZones()).children())
        EXPECT_FALSE(zone->activeSelf()) << zone->name() << " was not passed";
      EXPECT_TRUE(Follower(*offroad().Goats[0]).enabled());
    }
  }
}

// At the data's 280 N·m the loaded truck stalls on the spur's first 10 % climb; the autopilot
// gives up on the leg and names it.
TEST_F(OffroadAutopilotTest, WithoutItsTorqueZonesTheFirstLevelsTruckStallsOnTheClimb) {
  ASSERT_TRUE(Start(testing::PlayMode::Offroad, 0, false));
  Obj(L1TorqueZones()).SetActive(false);
  // s from the load: long enough for a truck with the zones to be past the first hairpin.
  Pilot().legTimeLimit = 240;
  Play();
  ASSERT_EQ(Pilot().outcome(), MissionAutopilot::Outcome::Failed);
  EXPECT_NE(Pilot().failure().find("leg 1 OFL1Destination not reached"), std::string::npos)
      << Pilot().failure();
  const Vec3 at = Truck().transform().position();
  EXPECT_LT(at.z, -120) << "still on the first climb, before the hairpin";
  EXPECT_GT(at.x, -350);
  EXPECT_LT(at.x, -160) << "past the climb's foot";
  EXPECT_FALSE(PrefsStore::HasKey(keys::OffroadLevel(0)));
}

}  // namespace
}  // namespace truck
