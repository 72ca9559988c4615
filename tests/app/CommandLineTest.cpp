#include <gtest/gtest.h>

#include "RunBinary.h"

#include <cstdio>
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
