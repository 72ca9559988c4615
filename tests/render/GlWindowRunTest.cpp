// The windowed binary end to end, offscreen: scripted keys and clicks, scripted screenshots, and
// what it says without a display.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace truck {
namespace {
namespace fs = std::filesystem;

// Runs the built binary as a child process through the shell and judges it by its exit status, its
// printed text and the files it leaves. Windowed waits for the run to end and returns the status
// with both output streams in one string. The fixture gives each test an empty directory, which
// serves as the program's data directory and holds the script that Script writes. A script has to
// be written before the run that names it.
struct RunResult {
  int status;
  std::string output;
};

// The arguments reach the shell unquoted, so paths in them must not contain spaces. The env string
// goes to the env command, which sets variables and, with -u, removes them.
RunResult Windowed(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
  const fs::path out = fs::temp_directory_path() / ("truck_window_run_" + std::to_string(getpid()) + ".txt");
  const std::string cmd = "env " + env + " " + std::string(TRUCK_BINARY) + " " + args + " > " + out.string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  fs::remove(out);
  // A status of -1 means that the command did not exit normally, so it cannot be mistaken for an
  // exit code.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text};
}

class GlWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("truck_window_" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Script(const std::string& text) {
    const fs::path p = dir / "script.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir;
};

TEST_F(GlWindowRun, ScriptedSessionClosesAnAdvertWithItsButtonAndSavesScreenshots) {
  const std::string script = Script(
      "ads wait-initialized\n"
      "ads wait-loaded interstitial\n"
      "ads show interstitial\n"
      "wait 0.3\n"
      "ads expect-on-screen interstitial\n"
      "click 1228 52\n"      // the close button of a 1280x720 window
      "wait 0.3\n"
      "ads expect-on-screen none\n"
      "key F12 press\n"
      "wait 0.3\n"
      "quit\n");
  const fs::path shot = dir / "start.png";
  RunResult r = Windowed("--no-vsync --log-level error --data-dir " + dir.string() + " --scene AdsTest --script " + script +
                   " --screenshot-at 0 --out " + shot.string());
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  // Asks for three channels whatever the file holds; n receives the file's own count.
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "no screenshot at " << shot;
  stbi_image_free(px);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // F12 writes into the data directory.
  ASSERT_TRUE(fs::exists(dir / "screenshots"));
  EXPECT_FALSE(fs::is_empty(dir / "screenshots"));
}

TEST_F(GlWindowRun, AFailedExpectationEndsTheRunWithAnError) {
  const std::string script = Script("expect-log \"never written\"\n");
  RunResult r = Windowed("--no-vsync --log-level off --data-dir " + dir.string() + " --scene UIDemo --script " + script);
  EXPECT_EQ(r.status, 1) << r.output;
  // The message has to name the script and the line that failed, here the first and only one.
  EXPECT_NE(r.output.find("script.txt:1"), std::string::npos) << r.output;
}

TEST_F(GlWindowRun, WithoutADisplayItSaysSoAndSuggestsHeadless) {
  // The time limit ends the run even if a window does open.
  RunResult r = Windowed("--data-dir " + dir.string() + " --quit-after 0.1",
                   "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  // A wrong command line ends with 2, apart from the 1 of a run that fails. The default offscreen
  // driver is in use here, so a missing display is not the cause.
  EXPECT_EQ(Windowed("--screenshot-at 1 --data-dir " + dir.string()).status, 2) << "a screenshot time needs its --out";
}

}  // namespace
}  // namespace truck
