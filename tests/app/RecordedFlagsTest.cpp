// A recording names the scene and game flags it was made with, so that replaying it needs only
// the file: the replay's own command line still decides what it gives itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SessionRecorder.h"

namespace truck {
namespace {

Options Parse(const std::vector<std::string>& args) {
  ParseResult r = ParseCommandLine(args);
  EXPECT_EQ(r.error, "");
  return r.options;
}

std::string Text(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The replay's options: the recording's arguments first, then its own command line.
Options Replay(const std::string& file, std::vector<std::string> args) {
  args.push_back("--script");
  args.push_back(file);
  std::vector<std::string> all = ReadRecordedHeader(Text(file), Parse(args)).arguments;
  all.insert(all.end(), args.begin(), args.end());
  return Parse(all);
}

TEST(RecordedFlags, AReplayStartsAsTheRecordingDidUnlessItsCommandLineSaysOtherwise) {
  const std::string file = (std::filesystem::path(::testing::TempDir()) /
                            ("recorded-flags-" + std::to_string(::getpid()) + ".txt")).string();
  {
    std::string error;
    auto recorder = SessionRecorder::Open(
        file,
        Parse({"--scene", "GamePlay", "--level", "2", "--autopilot", "--set", "weather=rain", "--data-dir", "/tmp/x",
               "--record", file}),
        DateTime{2026, 12, 24, 9, 30, 0}, error);
    ASSERT_TRUE(recorder) << error;
    recorder->EndFrame(1.0 / 60);
  }

  const Options same = Replay(file, {"--headless"});
  EXPECT_EQ(same.scene.value_or(""), "GamePlay");
  EXPECT_EQ(same.Value("--level").value_or(""), "2");
  EXPECT_FALSE(same.Has("--autopilot")) << "it says how the replay is run, not what was recorded";
  // The session's wall clock comes along, so dates read the same in the replay.
  EXPECT_EQ(same.flags.at("--set"), (std::vector<std::string>{"weather=rain", "clock.start=2026-12-24T09:30:00"}));
  EXPECT_FALSE(same.Has("--data-dir")) << "the replay runs on a copy it names itself";
  EXPECT_FALSE(same.Has("--record"));

  // What the command line gives wins; repeatable settings add to the recorded ones, after them.
  const Options own = Replay(file, {"--headless", "--scene", "OffRoadGamePlay", "--level", "1", "--set",
                                    "weather=day"});
  EXPECT_EQ(own.scene.value_or(""), "OffRoadGamePlay");
  EXPECT_EQ(own.Value("--level").value_or(""), "1");
  EXPECT_EQ(own.flags.at("--set"),
            (std::vector<std::string>{"weather=rain", "clock.start=2026-12-24T09:30:00", "weather=day"}));

  // A script that is no recording, and one that names a flag this build does not know.
  const RecordedHeader unknown =
      ReadRecordedHeader("# a hand-written script\n# recorded with: --no-such-flag 3\nwait 1\n", Parse({"--headless"}));
  EXPECT_TRUE(unknown.arguments.empty());
  EXPECT_EQ(unknown.ignored, (std::vector<std::string>{"--no-such-flag 3"}));
  EXPECT_TRUE(ReadRecordedHeader("wait 1\n", Parse({"--headless"})).arguments.empty());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace truck
