// Where a run keeps the player's files (progress, settings, logs, the local analytics files)
// and how those files are bounded, end to end through the binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "runtime/UserDirs.h"

namespace fs = std::filesystem;

namespace truck {
namespace {

// Gives each test an empty scratch directory with a `home` inside it. Run starts the binary there
// through a shell and returns its exit code and output; Read then fetches what the run left on
// disk. Since the scratch directory is the working directory, relative paths in arguments and
// scripts land below root_ and go away in TearDown.
class UserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. An id can come round
    // again, so SetUp clears the directory before use.
    root_ = fs::temp_directory_path() / ("truck-userfiles-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the game from root_ with HOME in root_ (unless `env` is "-u HOME") and no XDG or data
  // variables but those of `env`.
  int Run(const std::string& env, const std::string& args, std::string* out = nullptr) {
    // Both forms fit the same place in the `env` command: `-u HOME` is one more option after the
    // other removals, while `HOME=...` is the first assignment and further ones from `env` may
    // follow it.
    const std::string home = env == "-u HOME" ? env : "HOME='" + (root_ / "home").string() + "' " + env;
    // The removals keep the variables of whoever runs the tests from steering the game to other
    // files. Stderr joins stdout, so tests find warnings and log lines in the same text.
    const std::string cmd = "cd '" + root_.string() +
                            "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u TRUCK_DATA_DIR "
                            "-u TRUCK_SETTINGS_FILE " + home + " " + TRUCK_BINARY + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    // The pipe is read to its end first; a child blocked on a full pipe would never finish, and
    // pclose would wait for it forever.
    const int status = pclose(p);
    if (out) *out = text;
    // A shell ended by a signal has no exit code; -1 matches none that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that is missing or can't be opened reads as an empty string, so a test that looks for
  // text in it fails at that check.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path root_;
};

TEST_F(UserFiles, WithoutHomeTheGameRefusesToGuessUnlessGivenADataDir) {
  std::string out;
  // Exit code 1 is a failure to start, apart from the 2 of a command-line mistake.
  EXPECT_EQ(Run("-u HOME", "--headless --frames 3", &out), 1) << out;
  EXPECT_NE(out.find("HOME is not set"), std::string::npos) << out;
  EXPECT_EQ(Run("-u HOME", "prefs show", &out), 1) << out;
  // The working directory is root_, so a fallback to the current directory would have left the
  // file here.
  EXPECT_FALSE(fs::exists(root_ / "prefs.sqlite"));
  EXPECT_EQ(Run("-u HOME", "--headless --frames 3 --data-dir " + (root_ / "d").string(), &out), 0) << out;
  EXPECT_TRUE(fs::exists(root_ / "d" / "prefs.sqlite"));
}

TEST_F(UserFiles, ARelativeXdgDirectoryIsIgnoredForTheDefaultBelowHome) {
  std::string out;
  // Taken literally, `relative` would resolve against the working directory, root_, which is why
  // its absence is checked there below.
  ASSERT_EQ(Run("XDG_DATA_HOME=relative", "--headless --frames 3", &out), 0) << out;
  EXPECT_TRUE(fs::exists(root_ / "home/.local/share/truckgame/prefs.sqlite"));
  EXPECT_FALSE(fs::exists(root_ / "relative"));
  ASSERT_EQ(Run("XDG_DATA_HOME=" + (root_ / "abs").string(), "--headless --frames 3", &out), 0) << out;
  EXPECT_TRUE(fs::exists(root_ / "abs/truckgame/prefs.sqlite"));
}

// Runs in the test process itself, so it changes that process's own environment. The three
// variables cover the three cases: absolute is used, relative is ignored, and empty counts as not
// set.
TEST(UserDirs, EachBaseIsItsAbsoluteVariableOrItsPlaceBelowHome) {
  const char* savedHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether HOME was set at all.
  const std::string home = savedHome ? savedHome : "";
  setenv("HOME", "/h", 1);
  setenv("XDG_CONFIG_HOME", "/c", 1);
  setenv("XDG_STATE_HOME", "rel/state", 1);
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(*UserDirs::ConfigHome(), "/c");
  EXPECT_EQ(*UserDirs::StateHome(), "/h/.local/state");
  EXPECT_EQ(*UserDirs::DataHome(), "/h/.local/share");
  // A relative HOME is no base either: the result is empty, not a path that depends on the working
  // directory.
  setenv("HOME", "not/absolute", 1);
  EXPECT_FALSE(UserDirs::DataHome());
  unsetenv("HOME");
  EXPECT_FALSE(UserDirs::StateHome());
  // An absolute variable needs no HOME, so this one still resolves.
  EXPECT_EQ(*UserDirs::ConfigHome(), "/c");
  // Later tests in this process would otherwise inherit these values.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_DATA_HOME");
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

TEST_F(UserFiles, TheAnalyticsSwitchOfTheSettingsFileKeepsTheLocalFilesFromBeingWritten) {
  for (bool on : {true, false}) {
    // Each turn has its own data directory; with a shared one, the files written with the switch
    // on would still be there when it is off.
    const fs::path data = root_ / (on ? "on" : "off");
    // Opening the stream truncates the file, so the second turn replaces the first one's setting.
    std::ofstream(root_ / "settings.ini") << "[privacy]\nanalytics = " << (on ? "on" : "off") << "\n";
    std::string out;
    ASSERT_EQ(Run("TRUCK_SETTINGS_FILE=settings.ini", "--headless --frames 300 --data-dir " + data.string(), &out), 0)
        << out;
    EXPECT_EQ(fs::exists(data / "attribution.jsonl"), on) << out;
    EXPECT_EQ(fs::exists(data / "analytics.jsonl"), on) << out;
    // The switch covers the analytics files only; the player's progress is stored either way.
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
  }
}

TEST_F(UserFiles, AnAnalyticsFileAtOneMegabyteMovesAsideAndTheOneBeforeIsDropped) {
  const fs::path data = root_ / "d";
  fs::create_directories(data);
  // 1048576 - 10 = 1048566 bytes, so the file starts just below one megabyte and any entry longer
  // than 10 bytes would take it over.
  const std::string old((1 << 20) - 10, 'x');
  std::ofstream(data / "attribution.jsonl") << old;
  std::ofstream(data / "attribution.jsonl.1") << "the oldest";
  std::string out;
  ASSERT_EQ(Run("", "--headless --frames 300 --data-dir " + data.string(), &out), 0) << out;
  // Exact equality shows two things: nothing was appended before the file moved aside, and `the
  // oldest` was replaced, not joined.
  EXPECT_EQ(Read(data / "attribution.jsonl.1"), old);
  EXPECT_FALSE(fs::exists(data / "attribution.jsonl.2"));
  const std::string fresh = Read(data / "attribution.jsonl");
  EXPECT_FALSE(fresh.empty());
  // The old content is all `x`, so one in the new file would mean old text was carried over. This
  // works only while the run's own entries contain no letter x.
  EXPECT_EQ(fresh.find('x'), std::string::npos);
}

TEST_F(UserFiles, TheLogFileHoldsTheRunsLinesWithTimestampsBesideStderr) {
  std::string out;
  ASSERT_EQ(Run("", "--headless --frames 30 --data-dir d --log-file run.log", &out), 0) << out;
  const std::string log = Read(root_ / "run.log");
  std::istringstream lines(log);
  int n = 0;
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(info|warning|error)\] .+)");
  // Each entry starts with its time stamp (a multi-line entry continues on the lines after it).
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_match(line, stamped)) continue;
    ++n;
    // The stamp takes 24 characters: 10 for the date, a space, 12 for the time with milliseconds,
    // and a space. What remains starts at the level, such as `[info]`, as printed on stderr.
    EXPECT_NE(out.find(line.substr(24)), std::string::npos) << line;  // the same line on stderr
  }
  // Lines that don't match are skipped above, so without this count a changed stamp format would
  // pass with nothing compared.
  EXPECT_GT(n, 5) << log;
  // Searching backwards from position 0 can match only at the very start: the first line must open
  // with a year.
  EXPECT_EQ(log.rfind("20", 0), 0u) << log;
  // A log file that can't be opened stops the run with code 1; the game doesn't carry on without
  // it.
  EXPECT_EQ(Run("", "--headless --frames 3 --data-dir d --log-file no/such/dir/run.log", &out), 1) << out;
}

// The settings panel's sound, screen and camera: what SAVE keeps in the file, and the panel
// showing it again in the next run.
TEST_F(UserFiles, TheSettingsPanelKeepsSoundScreenAndCameraInTheSettingsFile) {
  const fs::path settings = root_ / "s.ini";
  // The file starts with a comment that must survive, an effects volume that is refused, and a
  // window size for the panel to step on from.
  std::ofstream(settings) << "# mine\n[sound]\neffects = 7\n[window]\nsize = 1280x720\n";
  std::ofstream(root_ / "save.txt") << "wait 0.5\ncall MainMenu.SetActivePanel Settings\ntap Canvas/Settings/MoreSettings\n"
                                       "expect-active Canvas/PlayerSettings\n"
                                       "slide Canvas/PlayerSettings/Effects 0.25\nslide Canvas/PlayerSettings/Camera 2\n"
                                       "tap Canvas/PlayerSettings/Vsync\ntap Canvas/PlayerSettings/WindowSize\n"
                                       "tap Canvas/PlayerSettings/Save\nexpect-inactive Canvas/PlayerSettings\nquit\n";
  std::string out;
  const std::string run = "--headless --data-dir d --set settings.file=s.ini --scene MainMenu --script ";
  ASSERT_EQ(Run("", run + "save.txt", &out), 0) << out;
  // `effects = 7` is the third line of the file written above, hence `:3:`.
  EXPECT_NE(out.find(":3: [sound] effects = '7'"), std::string::npos) << out;  // one warning, the default shown
  const std::string kept = Read(settings);
  // The comment line is still there after SAVE, so saving changes values within the player's file
  // and does not write a new one.
  for (const char* line : {"# mine\n", "effects = 0.25\n", "camera_sensitivity = 2\n", "vsync = off\n", "size = 1600x900\n"})
    EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;
  // The second run changes nothing. Its script checks the label, which must show the 1600 x 900
  // stored by the first run, and the exit code carries the result.
  std::ofstream(root_ / "show.txt") << "wait 0.5\ncall MainMenu.SetActivePanel Settings\ntap Canvas/Settings/MoreSettings\n"
                                       "expect-text Canvas/PlayerSettings/WindowSize/Label 1600 x 900\nquit\n";
  EXPECT_EQ(Run("", run + "show.txt", &out), 0) << out;
}

#if TRUCK_WINDOW
// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Zeroed, so a missing or short file gives 0 by 0 and fails the comparison. The 24 bytes are the
  // signature (8), the chunk's length and type (4 each), then width and height (4 each).
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG stores numbers with the high byte first: 00 00 03 20 is 3 * 256 + 32 = 800.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

// Windowed runs (offscreen): the settings file's window, the command line over it, F11 kept, and
// the run's own log with the two before it. (Gl*: run with the offscreen tests' environment.)
class GlUserFiles : public UserFiles {};

TEST_F(GlUserFiles, TheWindowComesFromTheSettingsFileTheCommandLineWinsAndF11IsKept) {
  // These drivers need neither a display nor a sound device. The two XDG directories keep settings
  // and logs below root_.
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (root_ / "config").string() +
                          " XDG_STATE_HOME=" + (root_ / "state").string();
  const fs::path settings = root_ / "config/truckgame/settings.ini";
  fs::create_directories(settings.parent_path());
  std::ofstream(settings) << "[window]\nsize = 800x600\nmonitor = 2\n";
  std::ofstream(root_ / "f11.txt") << "key F11 press\nwait 0.2\nquit\n";
  std::string out;
  // Ends in `--out `, so each run appends its picture's name first and then its own options.
  const std::string run = "--no-vsync --data-dir d --scene UIDemo --screenshot-at 0 --out ";
  ASSERT_EQ(Run(env, run + "a.png --quit-after 0.5", &out), 0) << out;
  EXPECT_EQ(PngSize(root_ / "a.png"), std::make_pair(800, 600));
  ASSERT_EQ(Run(env, run + "b.png --quit-after 0.5 --window 640x480", &out), 0) << out;
  EXPECT_EQ(PngSize(root_ / "b.png"), std::make_pair(640, 480));
  // Neither run so far may have stored fullscreen; otherwise finding it after the next run would
  // prove nothing about F11.
  EXPECT_EQ(Read(settings).find("fullscreen = on"), std::string::npos);

  ASSERT_EQ(Run(env, "--no-vsync --data-dir d --scene UIDemo --script f11.txt", &out), 0) << out;
  const std::string kept = Read(settings);
  EXPECT_NE(kept.find("fullscreen = on"), std::string::npos) << kept;
  // Both lines are unchanged and still adjacent, so F11 stored only its own setting, and the
  // 640x480 given on the command line never reached the file.
  EXPECT_NE(kept.find("size = 800x600\nmonitor = 2\n"), std::string::npos) << kept;

  // The fourth run of this test. With the current log and two older ones kept, the first run's log
  // must be gone, so no `.3` may exist.
  ASSERT_EQ(Run(env, run + "c.png --quit-after 0.5", &out), 0) << out;
  const fs::path logs = root_ / "state/truckgame";
  EXPECT_TRUE(fs::exists(logs / "truckgame.log"));
  EXPECT_TRUE(fs::exists(logs / "truckgame.log.1"));
  EXPECT_TRUE(fs::exists(logs / "truckgame.log.2"));
  EXPECT_FALSE(fs::exists(logs / "truckgame.log.3"));
  EXPECT_NE(Read(logs / "truckgame.log").find("[info] [Render] video driver"), std::string::npos);
}

// Keys and a controller in the menu: Tab takes the focus, arrows move it and step a slider,
// Enter presses SAVE; a controller plugged in while the game runs goes back with B, and is closed
// when pulled out.
TEST_F(GlUserFiles, TheFocusMovesWithKeysAndAControllerThatComesAndGoes) {
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (root_ / "config").string();
  // The slider is set to 0.5 first so the Right key has a known start: one step makes it 0.6, the
  // value looked for in the file at the end.
  std::ofstream(root_ / "nav.txt")
      << "wait 0.3\ntap Canvas/PrivacyPolicy/Accept\ntap Canvas/ProfilePanel/Done\n"
         "call MainMenu.SetActivePanel Settings\ntap Canvas/Settings/MoreSettings\nslide Canvas/PlayerSettings/Effects 0.5\n"
         "wait 0.1\nkey Tab press\nkey Down press\nkey Right press\n"
      << [] {
           std::string downs;
           // Six presses lead from the Effects slider to SAVE. A control added or removed between
           // them changes this count.
           for (int i = 0; i < 6; ++i) downs += "key Down press\n";
           return downs;
         }()
      << "key Return press\nwait 0.1\nexpect-inactive Canvas/PlayerSettings\n"
         "pad plug\nwait 0.1\ntap Canvas/Settings/MoreSettings\nwait 0.1\n"
         "pad b down\nwait 0.1\npad b up\nwait 0.1\nexpect-inactive Canvas/PlayerSettings\n"
         "pad unplug\nwait 0.1\nexpect-log [Input] game controller disconnected\nquit\n";
  std::string out;
  ASSERT_EQ(Run(env, "--no-vsync --data-dir d --scene MainMenu --script nav.txt", &out), 0) << out;
  const std::string kept = Read(root_ / "config/truckgame/settings.ini");
  EXPECT_NE(kept.find("effects = 0.6\n"), std::string::npos) << kept;
}

// [keys] moves a driving action to another key and frees the one it had.
TEST_F(GlUserFiles, ADrivingKeyOfTheSettingsFileDrivesAndTheKeyItReplacedNoLonger) {
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (root_ / "config").string();
  fs::create_directories(root_ / "config/truckgame");
  std::ofstream(root_ / "config/truckgame/settings.ini") << "[keys]\nthrottle = I\n";
  // Drives once with `key` held for two seconds, or with no key if it is empty, and returns the
  // truck's x and z. The key is part of the data directory's name, so no run starts from another's
  // saved state.
  auto poseHolding = [&](const std::string& key) {
    std::ofstream(root_ / "drive.txt") << "wait 0.3\nkey E press\nwait 0.2\n"
                                       << (key.empty() ? "" : "key " + key + " down\n") << "wait 2\ninspect Truck\nquit\n";
    std::string out;
    EXPECT_EQ(Run(env, "--no-vsync --scene DriveDemo --data-dir d-" + key + " --script drive.txt", &out), 0) << out;
    std::smatch m;
    // `[^|]*` keeps the match within the truck's own part of the output, up to the next bar; the
    // group holds the three numbers between the parentheses.
    std::regex_search(out, m, std::regex(R"(object "Truck" [^|]*position=\(([^)]*)\))"));
    EXPECT_FALSE(m.empty()) << out;
    double x = 0, y = 0, z = 0;
    // Without a match the pose stays at zero and the check above has already failed the test. The
    // height y is read only to get at z.
    if (!m.empty()) std::sscanf(m[1].str().c_str(), "%lf, %lf, %lf", &x, &y, &z);
    return std::make_pair(x, z);
  };
  // On the real clock the number of steps differs run to run (the body still settles on its
  // springs), so compare how far it went on the ground, not the exact pose.
  auto travelled = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  };
  const auto idle = poseHolding(""), withI = poseHolding("I"), withW = poseHolding("W");
  EXPECT_GT(travelled(withI, idle), 0.5);
  EXPECT_LT(travelled(withW, idle), 0.05);
}
#endif

}  // namespace
}  // namespace truck
