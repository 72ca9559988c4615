// One rule for every flag: whole numbers in digits, a flag once unless it is repeatable, a
// setting's value checked where it is given, and `--flag=value` beside `--flag value`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunBinary.h"
#include "app/CommandLine.h"

namespace truck {
namespace {

// Each case's arguments go between a data directory that does not exist and a closing `--frames
// 1`, and the run must end with exit code 2 and name the culprit in its output.
TEST(StrictFlags, UsageErrorsExitTwoBeforeAnythingRuns) {
  const struct {
    std::string args;
    // Text the output must contain: just the flag or setting, or a longer phrase where the kind of
    // mistake matters too.
    const char* named;
  } cases[] = {
      {"--frames 1e3", "--frames"},
      {"--frames +5", "--frames"},
      {"--truck 1e3", "--truck"},
      {"--level -0", "--level"},
      {"--set ads.seed=1e3", "ads.seed"},
      {"--seed 9007199254740992", "--seed"},
      {"--seed 1e3", "--seed"},
      {"--frames 2", "--frames given twice"},
      {"--scene Boot --scene Splash", "--scene given twice"},
      {"--truck 1 --truck=1", "--truck given twice"},
      {"--headless=yes", "--headless takes no value"},
      {"--set clock.start=yesterday", "clock.start"},
      {"--set ads.consent_form=bogus", "ads.consent_form"},
      {"--set remote-config.fetch=bogus", "remote-config.fetch"},
      {"--set remote-config.dependencies=bogus", "remote-config.dependencies"},
      {"--set device.reachability=bogus", "device.reachability"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The closing `--frames 1` is what makes the `--frames 2` case a repeated flag, so it has to
    // stay.
    EXPECT_EQ(testing::RunBinary("--data-dir /nonexistent/never-made " + c.args + " --frames 1", &out), 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.named), std::string::npos) << c.args << "\n" << out;
  }
}

TEST(StrictFlags, ValuesMayFollowAnEqualsSignAndRepeatableFlagsRepeat) {
  // This calls the parser directly and mixes both spellings. Only the first equals sign separates
  // flag from value, so `--set=weather=rain` yields the value `weather=rain`.
  const ParseResult r = ParseCommandLine({"--headless", "--frames=30", "--scene=DriveDemo", "--set=weather=rain",
                                          "--set", "clock.start=2026-12-24T09:30:00", "--seed=9007199254740991"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.frames, 30);
  EXPECT_EQ(r.options.scene, "DriveDemo");
  // Both spellings of a repeatable flag feed one list, in command-line order.
  EXPECT_EQ(r.options.flags.at("--set"), (std::vector<std::string>{"weather=rain", "clock.start=2026-12-24T09:30:00"}));
  // This is 2^53 - 1, the largest seed accepted; the table above has the next number, ending in
  // 992, refused.
  EXPECT_EQ(r.options.Value("--seed"), "9007199254740991");
  // An equals sign with nothing after it is an error, not a zero.
  EXPECT_EQ(ParseCommandLine({"--frames="}).error.empty(), false);
}

TEST(StrictFlags, HelpListsThePlayersOptionsBeforeTheTestingOnes) {
  const std::string help = UsageText();
  const auto tooling = help.find("testing and tooling options:");
  ASSERT_NE(tooling, std::string::npos) << help;
  // The spaces around the name match a whole entry in the list, not a longer flag that begins the
  // same way. A missing option gives npos, which is above every offset and so fails here.
  for (const char* player : {"--data-dir", "--help", "--version", "--log-level"})
    EXPECT_LT(help.find("  " + std::string(player) + " "), tooling) << player;
  for (const char* tool : {"--headless", "--script", "--set", "--frames", "--autoplay"})
    EXPECT_GT(help.find("  " + std::string(tool) + " "), tooling) << tool;
  EXPECT_NE(help.find("0 to 9007199254740991"), std::string::npos) << "the seed's range";
  EXPECT_NE(help.find("(repeatable)"), std::string::npos);
}

}  // namespace
}  // namespace truck
