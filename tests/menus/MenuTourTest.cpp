// The shipped menu tour, end to end from build position 0 through the binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "RunBinary.h"

namespace truck {
namespace {

TEST(MenuTour, AFirstRunClicksFromTheSplashThroughEveryPanelIntoTheFirstCityLevel) {
  const std::string dir = ::testing::TempDir() + "truck-menu-tour-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);  // a first run
  std::string out;
  const int rc = testing::RunBinary(
      "--headless --data-dir " + dir + " --set boot.probe_url=http://127.0.0.1:9/ --script " +
          std::string(TRUCK_SOURCE_DIR) + "/content/scripts/menu-tour.txt",
      &out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("Rewarded ad complete! Coins added: 1000 | New total: 6000"), std::string::npos) << out;
}

}  // namespace
}  // namespace truck
