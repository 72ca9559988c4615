/*
 * Checks the command line at two levels: one test calls the parser in-process, and the rest start
 * the real binary and judge it by exit code and combined stdout and stderr. Usage errors are
 * expected to exit with 2, failures after the arguments were accepted with 1, and good runs with
 * 0. Tests about stored progress start the binary twice on one data directory, so the second
 * process can see just what the first left on disk. Those directories carry the process id, which
 * keeps cases running in parallel apart.
 */
#include <gtest/gtest.h>

#include "RunBinary.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/CommandLine.h"

namespace truck {
namespace {

// A crash cannot pass for one of the expected codes 0, 1 or 2: a process ended by a signal gives
// -1 here, or a code above 128 if the shell reports it.
int RunGame(const std::string& args, std::string* output = nullptr) {
  return testing::RunBinary(args, output);
}

TEST(CommandLine, ParsesTheRunOptionsAndRejectsUsageErrors) {
  auto ok = ParseCommandLine({"--headless", "--scene", "Menu", "--frames", "30"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(*ok.options.scene, "Menu");
  EXPECT_EQ(*ok.options.frames, 30);

  // In order: a missing value, a negative one, a fraction where a count is due, two run limits at
  // once, an unknown level name and an unknown flag. A failure prints just the first argument,
  // which three of these share.
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--seconds"}, {"--seconds", "-1"}, {"--frames", "2.5"}, {"--seconds", "1", "--frames", "2"},
           {"--log-level", "loud"}, {"--whatever"}}) {
    EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad[0];
  }
}

TEST(HeadlessRunner, ExitCodesTellSuccessUsageErrorsAndRuntimeFailures) {
  std::string out;
  EXPECT_EQ(RunGame("--headless --frames 5", &out), 0) << out;
  EXPECT_EQ(RunGame("--headless --seconds nope", &out), 2);
  // RunBinary merges stderr into the output, so this also catches a usage text or log line printed
  // beside the error.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;  // one line
  EXPECT_EQ(RunGame("--headless --scene NoSuchScene --frames 1", &out), 1);
  EXPECT_NE(out.find("NoSuchScene"), std::string::npos);
  EXPECT_EQ(RunGame("--version", &out), 0);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind("truckgame ", 0), 0u);
  EXPECT_EQ(RunGame("--help", &out), 0);
  EXPECT_NE(out.find("--headless"), std::string::npos);
}

// Numbers and other values from the outside: finite and in range, else a usage error (exit 2)
// that names the flag or setting; the run itself never starts.
TEST(HeadlessRunner, NumberFlagsAndSettingsOutOfRangeAreUsageErrorsNamingThem) {
  const struct {
    const char* env;  // NAME=VALUE put in the environment, or null
    std::string args;
    int code;
    const char* named;
  } cases[] = {
      {nullptr, "--seconds inf", 2, "--seconds"},
      {nullptr, "--seconds nan", 2, "--seconds"},
      {nullptr, "--seconds 1e300", 2, "--seconds"},
      {nullptr, "--frame-step 1e-300", 2, "--frame-step"},
      {nullptr, "--frame-step nan", 2, "--frame-step"},
      {nullptr, "--frames 1e10", 2, "--frames"},
      {nullptr, "--set novalue", 2, "--set"},
      {nullptr, "--set =5", 2, "--set"},
      {nullptr, "--set prefs.busy_timeout_ms=1e300", 2, "prefs.busy_timeout_ms"},
      {nullptr, "--set ads.seed=nan", 2, "ads.seed"},
      {nullptr, "--set remote-config.timeout=0.0001", 2, "remote-config.timeout"},
      {nullptr, "--set remote-config.throttle=1e300", 2, "remote-config.throttle"},
      {nullptr, "--remote-config-fault bogus", 2, "--remote-config-fault"},
      {nullptr, "--remote-config-latency -1", 2, "--remote-config-latency"},
      {nullptr, "--remote-config ftp://localhost/t.json", 2, "--remote-config"},
      {"TRUCK_ADS_SEED=-1", "", 2, "ads.seed"},
      {"TRUCK_REMOTE_CONFIG_LATENCY=inf", "", 2, "remote-config.latency"},
      // A directory is not an empty script.
      {nullptr, "--script " + ::testing::TempDir(), 1, "is a directory"},
      {nullptr, "--set ads.seed=42 --set remote-config.timeout=0.5", 0, ""},
  };
  for (const auto& c : cases) {
    std::string name, value;
    // Splits at the first equals sign: TRUCK_ADS_SEED=-1 gives a name of 14 characters, and the
    // value starts at index 15, "-1".
    if (c.env) {
      name = std::string(c.env).substr(0, std::string(c.env).find('='));
      value = std::string(c.env).substr(name.size() + 1);
      // The child inherits this variable. It must be unset again at the end of the pass, or later
      // cases would fail on it; the EXPECT checks between do not leave the loop.
      setenv(name.c_str(), value.c_str(), 1);
    }
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 1 " + c.args, &out), c.code) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.named), std::string::npos) << c.args << "\n" << out;
    // The directory given as a script exits with 1, so it is not held to the help hint.
    if (c.code == 2) {
      EXPECT_NE(out.find("(see --help)"), std::string::npos) << out;
    }
    if (c.env) unsetenv(name.c_str());
  }
}

}  // namespace
}  // namespace truck

namespace truck {
namespace {

TEST(HeadlessRunner, ATerminationRequestEndsTheRunAndKeepsUnsavedProgress) {
  const std::string dir = ::testing::TempDir() + "truck-sigterm-" + std::to_string(getpid());
  const std::string script = dir + ".txt";
  // The long wait keeps the game running well past the signal, so the script cannot end the run
  // first.
  std::ofstream(script) << "set-key totalcash int 1234\nwait 100000\n";
  // The shell's last command is wait, so its status is the game's own exit code, not that of kill.
  const std::string cmd = std::string(TRUCK_BINARY) + " --headless --log-level off --data-dir " +
                          dir + " --script " + script + " & pid=$!; sleep 1; kill -TERM $pid; wait $pid";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::string out;
  // A new process reads the value back, so it must have reached the disk before the first one
  // exited.
  EXPECT_EQ(testing::RunBinary("prefs show --data-dir " + dir, &out), 0);
  EXPECT_NE(out.find("\"totalcash\" int = 1234"), std::string::npos) << out;
}

}  // namespace
}  // namespace truck

namespace truck {
namespace {

// Starting a level without the menu: what is a usage error and what the set-up must handle.
TEST(LevelFlags, UsageErrorsExitTwoAndTheSetUpCasesRun) {
  // Levels 0 and 5 are accepted and 6 is refused while parsing, but a truck of 99 or a companion
  // of 7 gets through and must be coped with by the scene's set-up. Giving a flag twice is an
  // error too.
  struct Case {
    const char* args;
    int code;
  } cases[] = {
      {"--level 0 --truck 0", 0},  {"--level 5", 0},  {"--truck 99", 0},
      {"--companion 7", 0},        {"--level 6", 2},  {"--level -1", 2},
      {"--level two", 2},          {"--truck -1", 2}, {"--companion -2", 2},
      {"--level 1 --level 2", 2},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunGame(std::string("--headless --log-level off --scene DriveBlock --frames 1 ") + c.args,
                      &out),
              c.code)
        << c.args << "\n" << out;
  }
}

TEST(LevelFlags, SetTheProcessValuesAndACompanionForTheRunOnly) {
  const std::string dir = ::testing::TempDir() + "truck-level-flags-" + std::to_string(getpid());
  const std::string script = dir + ".txt";
  std::ofstream(script) << "inspect-app\ninspect-key SelectedCompanion\n";
  std::string out;
  ASSERT_EQ(RunGame("--headless --log-level off --data-dir " + dir +
                        " --scene DriveBlock --level 3 --truck 2 --companion 1 --script " + script,
                    &out),
            0)
      << out;
  // The spaces around the text make the match exact: a value of 30 would not pass for 3.
  EXPECT_NE(out.find(" MainMenu.levelno=3 "), std::string::npos) << out;
  // The level flag leaves the other mode's number at 0.
  EXPECT_NE(out.find(" MainMenu.OffroadLevelno=0 "), std::string::npos) << out;
  EXPECT_NE(out.find(" GarageManager.currentTruckIndex=2 "), std::string::npos) << out;
  EXPECT_NE(out.find(" scene=\"DriveBlock\" sceneLoads=1"), std::string::npos) << out;
  EXPECT_NE(out.find("key \"SelectedCompanion\" int 1"), std::string::npos) << out;
  // Nothing of it was stored.
  ASSERT_EQ(RunGame("--headless --log-level off --data-dir " + dir + " --scene DriveBlock --script " + script,
                    &out),
            0);
  // Same directory and script but no level flags, so a companion stored by the first run would
  // show up here.
  EXPECT_NE(out.find("key \"SelectedCompanion\" missing"), std::string::npos) << out;
}

}  // namespace
}  // namespace truck
