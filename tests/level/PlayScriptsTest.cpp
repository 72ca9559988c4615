// Shipped play scripts, end to end through the binary: a city level's intro and end flows, and
// the offroad skips online and offline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "RunBinary.h"

namespace truck {
namespace {

TEST(PlayScripts, TheIntroFlowAndSkipScriptsRunToTheirEnd) {
  struct Run {
    const char* script;
    const char* scene;
  } runs[] = {{"city-level-flows", "GamePlay"}, {"offroad-skip", "OffRoadGamePlay"}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.script);
    const std::string dir = ::testing::TempDir() + "truck-play-script-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::string out;
    const int rc = testing::RunBinary("--headless --data-dir " + dir + " --scene " + r.scene +
                                          " --level 0 --script " + TRUCK_SOURCE_DIR +
                                          "/content/scripts/" + r.script + ".txt",
                                      &out);
    EXPECT_EQ(rc, 0) << out;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace truck
