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

int RunGame(const std::string& args, std::string* output = nullptr) {
  return testing::RunBinary(args, output);
}

TEST(CommandLine, ParsesTheRunOptionsAndRejectsUsageErrors) {
  auto ok = ParseCommandLine({"--headless", "--scene", "Menu", "--frames", "30"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(*ok.options.scene, "Menu");
  EXPECT_EQ(*ok.options.frames, 30);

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
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;  // one line
  EXPECT_EQ(RunGame("--headless --scene NoSuchScene --frames 1", &out), 1);
  EXPECT_NE(out.find("NoSuchScene"), std::string::npos);
  EXPECT_EQ(RunGame("--version", &out), 0);
  EXPECT_EQ(out.rfind("truckgame ", 0), 0u);
  EXPECT_EQ(RunGame("--help", &out), 0);
  EXPECT_NE(out.find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace truck

namespace truck {
namespace {

TEST(HeadlessRunner, ATerminationRequestEndsTheRunAndKeepsUnsavedProgress) {
  const std::string dir = ::testing::TempDir() + "truck-sigterm-" + std::to_string(getpid());
  const std::string script = dir + ".txt";
  std::ofstream(script) << "set-key totalcash int 1234\nwait 100000\n";
  const std::string cmd = std::string(TRUCK_BINARY) + " --headless --log-level off --data-dir " +
                          dir + " --script " + script + " & pid=$!; sleep 1; kill -TERM $pid; wait $pid";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::string out;
  EXPECT_EQ(testing::RunBinary("prefs show --data-dir " + dir, &out), 0);
  EXPECT_NE(out.find("\"totalcash\" int = 1234"), std::string::npos) << out;
}

}  // namespace
}  // namespace truck
