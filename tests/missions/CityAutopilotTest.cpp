// The five city levels played end to end by the mission autopilot, as `truckgame --headless
// --autopilot` runs them (one test per level, so that they run side by side), and the
// autopilot's refusal to drive a leg without a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"
#include "app/MissionAutopilot.h"
#include "level/CitySceneSlots.h"
#include "level/PlayFixture.h"
#include "level/RoutePath.h"

namespace truck {
namespace {

struct LevelRun {
  int level;
  std::vector<std::string> legs;  // the tags reached, in order
};

const LevelRun kRuns[] = {
    {0, {"L1Trailer", "DestinationL1"}},
    {1, {"L2Trailer", "DestinationL2", "Workshopwash"}},
    {2, {"L3Trailer", "Damage", "Workshop", "DestinationL3"}},
    {3, {"L4Trailer", "DestinationL4"}},
    {4, {"CutsceneL5", "L5Trailer", "DestinationL5"}},
};

class CityAutopilotRun : public ::testing::TestWithParam<LevelRun> {};

TEST_P(CityAutopilotRun, DrivesEveryLegToTheLevelCompletePanel) {
  const LevelRun& run = GetParam();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("truck-autopilot-" + std::to_string(run.level) + "-" + std::to_string(::getpid()));
  std::string out;
  const int code = testing::RunBinary("--headless --scene GamePlay --level " + std::to_string(run.level) +
                                          " --autopilot --frame-step 0.02 --log-level error --data-dir " +
                                          dir.string(),
                                      &out);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(code, 0) << out;
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> legs;
  std::string last;
  double previous = 0;
  while (std::getline(lines, line)) {
    char tag[64];
    int n = 0;
    double at = 0;
    if (std::sscanf(line.c_str(), "leg %d %63s reached at %lf s", &n, tag, &at) == 3) {
      EXPECT_EQ(n, static_cast<int>(legs.size()) + 1) << line;
      EXPECT_GT(at, previous) << line;
      previous = at;
      legs.push_back(tag);
    }
    if (!line.empty()) last = line;
  }
  EXPECT_EQ(legs, run.legs) << out;
  double total = 0;
  int level = -1;
  ASSERT_EQ(std::sscanf(last.c_str(), "level %d complete in %lf s", &level, &total), 2) << out;
  EXPECT_EQ(level, run.level);
  EXPECT_GT(total, previous);
}

INSTANTIATE_TEST_SUITE_P(CityLevels, CityAutopilotRun, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

class CityAutopilotTest : public testing::PlayTest {};

// A shown arrow without a path ends the run at once, naming the leg; the truck stays put.
TEST_F(CityAutopilotTest, ALegWithoutAPathEndsTheRunNamingTheLeg) {
  ASSERT_TRUE(Start(testing::PlayMode::City, 3));
  city().Arrows[cityscene::kL4TrailerArrow]->GetComponent<RoutePath>()->points.clear();
  const Vec3 before = city().Players[0]->transform().position();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMissionAutopilot(runtime), 1);
  ::testing::internal::GetCapturedStdout();
  const MissionAutopilot& pilot = *runtime.GetSystem<MissionAutopilot>();
  EXPECT_EQ(pilot.outcome(), MissionAutopilot::Outcome::Failed);
  EXPECT_NE(pilot.failure().find("leg 1"), std::string::npos) << pilot.failure();
  EXPECT_NE(pilot.failure().find(cityscene::ArrowName(cityscene::kL4TrailerArrow) + " (L4Trailer) has no route path"), std::string::npos) << pilot.failure();
  EXPECT_LT(Distance(city().Players[0]->transform().position(), before), 1.0f);
}

}  // namespace
}  // namespace truck
