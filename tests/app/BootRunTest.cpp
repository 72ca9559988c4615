// A headless start with no --scene begins at build position 0 and reaches the menu, whatever
// the remote configuration does.
#include <gtest/gtest.h>

#include "RunBinary.h"

#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace truck {
namespace {

// What a run prints once the menu scene is up (the script looks at the menu's controller).
constexpr const char* kMenuReached = "object \"MainMenu\"";

int RunGame(const std::string& args, std::string& out) {
  // One directory per process: ctest runs the cases side by side.
  const std::string dir = ::testing::TempDir() + "truck-boot-run-" + std::to_string(getpid());
  const std::string script = dir + "-menu.txt";
  std::ofstream(script) << "wait 22.5\ninspect MainMenu\n";
  return testing::RunBinary("--headless --data-dir " + dir +
                                " --set boot.probe_url=http://127.0.0.1:9/ --script " + script + " " + args,
                            &out);
}

struct RunCase {
  const char* name;
  const char* args;
  std::vector<const char*> lines;  // in this order
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class BootRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(BootRun, StartsAtTheBootSceneAndReachesTheMenu) {
  const RunCase& c = GetParam();
  std::string out;
  ASSERT_EQ(RunGame(std::string("--seconds 23 ") + c.args, out), 0) << out;
  std::size_t at = 0;
  for (const char* line : c.lines) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
    at = found;
  }
  // The menu comes 12 s after the splash: not within 21 s of a 10 s boot.
  ASSERT_EQ(RunGame(std::string("--seconds 21 ") + c.args, out), 0) << out;
  EXPECT_EQ(out.find(kMenuReached), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootRun,
    ::testing::Values(
        RunCase{"BundledConfiguration", "",
                {"[Boot] boot scene started", "✅ Firebase initialized successfully.",
                 "⏳ Fetching Remote Config...", "✅ Remote Config fetched successfully:",
                 "⏳ Waiting 4 seconds before loading Splash...", "True",
                 "➡️ Loading Splash scene...", kMenuReached}},
        RunCase{"FetchFailure", "--remote-config-fault fetch-fail",
                {"✅ Firebase initialized successfully.", "❌ Remote Config fetch failed: ",
                 "⏳ Waiting 4 seconds before loading Splash...", "➡️ Loading Splash scene...",
                 kMenuReached}},
        // A fetch that never completes fails at its timeout and the boot goes on.
        RunCase{"FetchNeverCompletes", "--remote-config-fault pending --set remote-config.timeout=0.05",
                {"✅ Firebase initialized successfully.", "fetch timed out after 0.05 s",
                 "❌ Remote Config fetch failed: ", "➡️ Loading Splash scene...", kMenuReached}},
        RunCase{"DependenciesUnavailable", "--remote-config-fault deps-unavailable",
                {"❌ Could not resolve all Firebase dependencies: ",
                 "⏳ Waiting 4 seconds before loading Splash...", "➡️ Loading Splash scene...",
                 kMenuReached}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace truck
