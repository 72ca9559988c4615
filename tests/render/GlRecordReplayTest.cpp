// A windowed session recorded with --record replays headless to the same truck pose and the same
// stored progress: the way a player's bug becomes a test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "RunBinary.h"

namespace fs = std::filesystem;

namespace {

std::string PoseOf(const std::string& output) {
  std::smatch m;
  if (!std::regex_search(output, m, std::regex(R"(object "Truck" [^|]*position=\(([^)]*)\) rotation=\(([^)]*)\))")))
    return "";
  return m[1].str() + " / " + m[2].str();
}

TEST(GlRecordReplay, HeadlessReplayReachesTheRecordedPose) {
  const fs::path dir = fs::temp_directory_path() / ("truck-record-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path input = dir / "play.txt", recording = dir / "session.txt";
  std::ofstream(input) << "wait 0.3\nkey E press\nwait 0.2\nkey W down\nwait 2.5\nkey W up\nkey D down\n"
                          "wait 1\nkey D up\nkey S down\nwait 1.5\nkey S up\nkey Space down\nwait 3\ninspect Truck\nquit\n";
  std::string windowed;
  ASSERT_EQ(truck::testing::RunBinary("--scene DriveDemo --data-dir " + (dir / "w").string() + " --record " +
                                          recording.string() + " --script " + input.string(),
                                      &windowed),
            0)
      << windowed;
  // The windowed script's `inspect` ran before the frame of its loop pass; the replay looks at
  // the same moment, before that last recorded frame.
  std::string text;
  {
    std::ifstream in(recording);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t last = text.rfind("frame ");
  ASSERT_NE(last, std::string::npos) << text.substr(0, 400);
  std::ofstream(recording) << text.substr(0, last) << "inspect Truck\n";
  std::string replayed;
  // The recording names its scene: the replay needs only the file and a data directory.
  ASSERT_EQ(truck::testing::RunBinary("--headless --data-dir " + (dir / "h").string() +
                                          " --script " + recording.string(),
                                      &replayed),
            0)
      << replayed;
  const std::string a = PoseOf(windowed), b = PoseOf(replayed);
  ASSERT_FALSE(a.empty()) << windowed;
  EXPECT_EQ(a, b);
  EXPECT_NE(a.substr(0, 20), "0.000, 0.000, 0.000");
  fs::remove_all(dir);
}

// Menu taps made by a script in the window are recorded too, and so is the session's calendar:
// a daily reward claimed in the window is claimed at the same stored time in the replay.
TEST(GlRecordReplay, AMenuSessionReplaysToTheSameStoredProgress) {
  const fs::path dir = fs::temp_directory_path() / ("truck-record-menu-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path input = dir / "play.txt", recording = dir / "session.txt";
  std::ofstream(input) << "wait 2\ntap Canvas/PrivacyPolicy/Accept\nwait 0.5\ntap Canvas/ProfilePanel/Done\nwait 1\n"
                          "tap Canvas/MainMenu/DailyRewards\nwait 0.5\ntap Canvas/SevenDayRewards/Day1\nwait 0.3\n"
                          "tap Canvas/SevenDayRewards/Claim\nwait 1\nquit\n";
  std::string out;
  ASSERT_EQ(truck::testing::RunBinary("--scene MainMenu --data-dir " + (dir / "w").string() + " --record " +
                                          recording.string() + " --script " + input.string(),
                                      &out),
            0)
      << out;
  ASSERT_EQ(truck::testing::RunBinary("--headless --data-dir " + (dir / "h").string() + " --script " + recording.string(),
                                      &out),
            0)
      << out;
  std::string windowed, replayed;
  ASSERT_EQ(truck::testing::RunBinary("prefs show --data-dir " + (dir / "w").string(), &windowed), 0) << windowed;
  ASSERT_EQ(truck::testing::RunBinary("prefs show --data-dir " + (dir / "h").string(), &replayed), 0) << replayed;
  EXPECT_NE(windowed.find("\"LastClaimTime\""), std::string::npos) << windowed;
  EXPECT_EQ(windowed, replayed);
  fs::remove_all(dir);
}

}  // namespace
