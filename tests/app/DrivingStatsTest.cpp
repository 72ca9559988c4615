// The driving statistics after scripted levels: the store holds the distance, the deliveries,
// the time played and each level's best time, and a damaged value reads as nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "RunBinary.h"
#include "core/DrivingStats.h"
#include "core/ProgressKeys.h"
#include "level/PlayScenePaths.h"

namespace truck {
namespace {

// The stored integer `key` as `prefs show` prints it, or -1.
long long StoredInt(const std::string& prefs, std::string_view key) {
  // The key goes into the pattern unescaped, so it should hold no regex characters that matter.
  // The quotes around it keep a key from matching inside a longer one.
  std::smatch m;
  const std::regex line("\"" + std::string(key) + "\" int = (-?\\d+)");
  // A stored -1 and a missing key look the same here, which suits these values because none of
  // them is negative.
  return std::regex_search(prefs, m, line) ? std::stoll(m[1]) : -1;
}

TEST(DrivingStats, ALevelPlayedTwiceAddsItsDrivingAndKeepsTheBestTime) {
  const auto dir = std::filesystem::temp_directory_path() / ("truck-stats-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "run.txt";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the game opens it.
  std::ofstream(file) << "wait 1\nautopilot mission\nwait-for " << playscene::kLevelComplete << " active 900\nwait 1\n";
  // Both calls use the same data directory, so the second run starts from what the first one
  // stored. The values are read by a separate `prefs show` process, so they must have reached the
  // disk.
  auto play = [&] {
    std::string out;
    EXPECT_EQ(testing::RunBinary("--headless --scene GamePlay --level 0 --frame-step 0.02 --log-level error --data-dir " +
                                     (dir / "data").string() + " --script " + file.string(),
                                 &out),
              0)
        << out;
    EXPECT_EQ(testing::RunBinary("prefs show --data-dir " + (dir / "data").string(), &out), 0) << out;
    return out;
  };
  const std::string first = play();
  const long long metres = StoredInt(first, keys::StatsDistance);
  const long long seconds = StoredInt(first, keys::StatsTimePlayed);
  const long long best = StoredInt(first, keys::CityBestTime(0));
  EXPECT_EQ(StoredInt(first, keys::StatsDeliveries), 1) << first;
  EXPECT_GT(metres, 200) << first;  // the first level's route is several hundred metres
  EXPECT_GT(seconds, 20) << first;
  EXPECT_GT(best, 20000) << first;
  // The best time is in milliseconds and the time played in whole seconds. The added second allows
  // for a dropped fraction: 40 stored seconds permit a best time up to 41000.
  EXPECT_LE(best, (seconds + 1) * 1000) << first;
  // Level 0 exists in both modes; a city run must leave the off-road key unwritten.
  EXPECT_EQ(StoredInt(first, keys::OffroadBestTime(0)), -1) << first;

  const std::string second = play();
  EXPECT_EQ(StoredInt(second, keys::StatsDeliveries), 2) << second;
  EXPECT_GT(StoredInt(second, keys::StatsDistance), metres + 200) << second;
  EXPECT_GT(StoredInt(second, keys::StatsTimePlayed), seconds + 20) << second;
  const long long best2 = StoredInt(second, keys::CityBestTime(0));
  // Without this check a lost key, read as -1, would pass as a better time.
  EXPECT_GT(best2, 0);
  EXPECT_LE(best2, best) << "the best time never gets worse";
  std::filesystem::remove_all(dir);
}

TEST(DrivingStats, DescribeAndFormatTime) {
  // 12345 m is cut to 12.3 km, and 3723 s is 1 x 3600 + 2 x 60 + 3.
  EXPECT_EQ(DrivingStats::Describe({12345, 4, 3723}), "12.3 km, 4 deliveries, 1:02:03 played");
  // 65300 ms is one minute and 5.3 seconds; the seconds are padded to two digits.
  EXPECT_EQ(DrivingStats::FormatTime(65300), "1:05.3");
  EXPECT_EQ(DrivingStats::FormatTime(0), "0:00.0");
}

}  // namespace
}  // namespace truck
