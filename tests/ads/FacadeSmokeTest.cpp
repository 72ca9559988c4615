// The shipped facade smoke run, end to end through the binary, and the `facade` command's
// argument checks.
#include <gtest/gtest.h>

#include "RunBinary.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace truck {
namespace {
namespace fs = std::filesystem;

int RunScript(const std::string& script, std::string& out) {
  // The process number keeps test processes running side by side apart. Runs within one process
  // share the directory.
  const fs::path dir = fs::temp_directory_path() / ("truck-facade-smoke-" + std::to_string(getpid()));
  return testing::RunBinary(
      "--headless --data-dir " + dir.string() + " --scene AdsTest --script " + script, &out);
}

TEST(FacadeSmoke, EveryFamilyOfOperationsRunsFromTheTestScene) {
  std::string out;
  ASSERT_EQ(RunScript(std::string(TRUCK_SOURCE_DIR) + "/content/scripts/facade-smoke.txt", out), 0) << out;
  // The log is searched as well as the exit code, so an error that did not end the run still fails
  // the test.
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

// Covers an unknown operation, a wrong argument count, a bad slot number and a bad truth value.
// Each must end the run with code 1 and name the offending word or count.
TEST(FacadeSmoke, TheCommandNamesItsMistakes) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"facade NoSuchOperation 0", "the ads facade has no operation 'NoSuchOperation'"},
      {"facade ShowBannerAd_Admob", "ShowBannerAd_Admob takes 1 argument(s), got 0"},
      {"facade ShowBannerAd_Admob one", "not a slot number: 'one'"},
      {"facade ShowInterstitial_Loading_Admob_Custom 0 true maybe true true", "not true or false: 'maybe'"},
  };
  const fs::path script = fs::temp_directory_path() / ("truck-facade-" + std::to_string(getpid()) + ".txt");
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // game opens the script. Opening it again replaces the previous case's line.
    std::ofstream(script) << c.line << "\n";
    std::string out;
    EXPECT_EQ(RunScript(script.string(), out), 1) << c.line;
    EXPECT_NE(out.find(c.error), std::string::npos) << c.line << "\n" << out;
  }
  fs::remove(script);
}

}  // namespace
}  // namespace truck
