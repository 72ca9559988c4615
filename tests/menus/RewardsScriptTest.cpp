// The shipped daily-rewards script through the binary, on a wall clock set by `clock.start`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "RunBinary.h"

namespace truck {
namespace {

// Runs the binary twice on the same script, changing only `clock.start`: an ISO local time must
// exit with 0 and log the advance, a dotted date must exit non-zero and be quoted in the error.
TEST(RewardsScript, TwoDaysPassOnTheSetWallClockAndAnUnreadableStartIsRefused) {
  // The process id keeps test processes running side by side out of each other's data directory.
  const std::string dir = ::testing::TempDir() + "truck-rewards-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  const std::string run = "--headless --data-dir " + dir + " --scene MainMenu --script " +
                          std::string(TRUCK_SOURCE_DIR) + "/content/scripts/daily-rewards.txt";
  std::string out;
  EXPECT_EQ(testing::RunBinary(run + " --set clock.start=2026-12-24T09:30:00", &out), 0) << out;
  // 86400 s is one day, so the 24th becomes the 25th; the match stops before the seconds, which
  // may differ.
  EXPECT_NE(out.find("[Script] clock advance 86400 (now 2026-12-25T09:30:"), std::string::npos) << out;

  std::filesystem::remove_all(dir);
  EXPECT_NE(testing::RunBinary(run + " --set clock.start=24.12.2026", &out), 0);
  EXPECT_NE(out.find("clock.start: expected a local time like 2026-12-24T09:30:00, got '24.12.2026'"),
            std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace truck
