// Recordings are shared: replaying one written by anybody may touch nothing but the data
// directory the replay names, and reading one is bounded before any of its lines is looked at.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace truck {
namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  // Binary mode keeps the bytes as they are for the comparison. A file that cannot be opened reads
  // as an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under `root` but those under `skip`, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skip) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      // Skipping the entry alone would still descend into it; this keeps the whole subtree out of
      // the result.
      it.disable_recursion_pending();
      continue;
    }
    // Directories get an entry too, so a replay that creates or removes even an empty one changes
    // the map.
    files[it->path().string()] = it->is_regular_file() ? Read(it->path()) : "(dir)";
  }
  return files;
}

class ReplaySafety : public ::testing::Test {
 protected:
  // The bait files lie under the root but outside the data directory, where Snapshot sees a change
  // to them.
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("replay-safety-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "content");
    victim_ = (root_ / "victim.txt").string();
    std::ofstream(victim_) << "{\"a player's own file\": 1}\n";
    std::ofstream(root_ / "other-script.txt") << "set-key totalcash int 99\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Replays a recording whose header holds `lines`; returns what the replay printed.
  std::string Replay(const std::vector<std::string>& lines, bool windowed) {
    const fs::path recording = root_ / "recording.txt";
    {
      // The inner scope closes the stream, so the recording is complete before the snapshot is
      // taken and the game reads it.
      std::ofstream out(recording);
      out << "# A recorded session\n";
      for (const auto& l : lines) out << "# recorded with: " << l << "\n";
      out << "wait 0.5\nquit\n";
    }
    // Taken after the recording is written, or the recording itself would count as a change. From
    // here on it is guarded like the other files outside the data directory.
    const auto before = Snapshot(root_, data());
    std::string output;
    const std::string run = "--data-dir " + data().string() + " --script " + recording.string();
    // Offscreen; Mesa leaks a little at exit, which a sanitizer build would report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Copied now, because setenv below may invalidate the pointer that getenv returned. Afterwards
    // `asan` serves only to tell whether the variable was set at all.
    const std::string asanBefore = asan ? asan : "";
    if (windowed) {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("ASAN_OPTIONS", (asanBefore + ":detect_leaks=0").c_str(), 1);
    }
    const int code = testing::RunBinary((windowed ? "--quit-after 5 " : "--headless ") + run, &output);
    if (windowed) {
      ::unsetenv("SDL_VIDEODRIVER");
      // The test process goes on to other runs, so the variable gets back its old value, or is
      // removed if there was none.
      if (asan) ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
      else ::unsetenv("ASAN_OPTIONS");
    }
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(Snapshot(root_, data()), before) << "a file outside the data directory changed\n" << output;
    // The snapshot is retaken for each replay, so damage from an earlier one would already be part
    // of it. Comparing with the original text catches that as well.
    EXPECT_EQ(Read(victim_), "{\"a player's own file\": 1}\n");
    return output;
  }

  fs::path data() const { return root_ / "data"; }

  fs::path root_;
  std::string victim_;
};

TEST_F(ReplaySafety, AHeaderSetsOnlyWhatDescribesTheGameAndSaysWhatItIgnored) {
  // The file arguments point into the test's root, so a replay that obeyed one and wrote there
  // would show up in the snapshot comparison.
  const std::vector<std::string> refused = {
      "--data-dir " + (root_ / "elsewhere").string(),
      "--content " + (root_ / "content").string(),
      "--remote-config " + victim_,
      "--remote-config-fault fetch-fail",
      "--autoplay campaign",
      "--autopilot",
      "--faults all",
      "--script " + (root_ / "other-script.txt").string(),
      "--record " + victim_,
      "--screenshot-at 0.1",
      "--out " + victim_,
      "--log-file " + victim_,
      "--set analytics.file=" + victim_,
      "--set attribution.file=" + victim_,
      "--set remote-config.source=" + victim_,
      "--set ads.network=" + victim_,
      "--set boot.probe_url=http://127.0.0.1:9/",
      "--set settings.file=" + victim_,
  };
  // One replay for each line, so that a refused flag cannot hide behind the warning about another.
  for (const auto& line : refused) {
    const std::string out = Replay({line}, false);
    EXPECT_NE(out.find("ignored from the recording"), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find(line), std::string::npos) << "the warning names what was ignored\n" << out;
  }

  // All at once, beside what a header may set, in the window too (where --record would write).
  std::vector<std::string> all = refused;
  // The accepted flags go in front, in the order in which the message checked below lists them.
  all.insert(all.begin(), {"--scene DriveDemo", "--truck 1", "--seed 7", "--set weather=rain",
                           "--set clock.start=2026-12-24T09:30:00"});
  for (bool windowed : {false, true}) {
#if !TRUCK_WINDOW
    if (windowed) continue;
#endif
    const std::string out = Replay(all, windowed);
    // The refused lines share a single warning, however many there are.
    std::size_t warnings = 0;
    // Stepping one character past each hit keeps find from returning the same one forever.
    for (std::size_t at = 0; (at = out.find("ignored from the recording", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, 1u) << out;
    EXPECT_NE(out.find("flags from the recording: --scene DriveDemo --truck 1 --seed 7 --set weather=rain --set "
                       "clock.start=2026-12-24T09:30:00"),
              std::string::npos)
        << out;
  }
  EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
}

// Whatever is named as a script, it is refused before it is read whole: quickly and in little
// memory (the child's peak resident size is measured).
TEST_F(ReplaySafety, AnUnboundedOrHugeScriptIsRefusedBeforeItIsRead) {
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang; the file's
  // type has to be checked first.
  const fs::path fifo = root_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sparse = root_ / "sparse.txt";  // 2 GiB of holes
  { std::ofstream(sparse) << "# recorded with: --level 1\n"; }
  // Growing the file adds a hole that reads as zeros and takes almost no disk space. The valid
  // first line means that the size is the reason for refusal, not the content.
  fs::resize_file(sparse, 2ull << 30);
  const fs::path line = root_ / "line.txt";  // 300 MB with no line end
  { std::ofstream(line) << "# recorded with: --truck "; }
  // The hole continues the header line with zeros, so a reader that looks for the line's end would
  // take in all 300 MiB.
  fs::resize_file(line, 300ull << 20);
  const struct {
    std::string file;
    const char* why;
  } cases[] = {{"/dev/zero", "not a regular file"},
               {fifo.string(), "not a regular file"},
               {sparse.string(), "larger than 4096 KiB"},
               {line.string(), "larger than 4096 KiB"}};
  for (const auto& c : cases) {
    // The output goes to a file, since this run bypasses RunBinary and has no other way to hand it
    // back.
    const std::string cmd = std::string(TRUCK_BINARY) + " --headless --frames 1 --data-dir " + data().string() +
                            " --script " + c.file + " >" + (root_ / "out.txt").string() + " 2>&1";
    // Forked by hand because wait4 reports the resource use of this one child. The `exec` in the
    // command replaces the shell with the game, so the status and the memory measured are the
    // game's own.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
    const std::string out = Read(root_ / "out.txt");
    // A normal exit with 1 is required; a crash or a kill by a signal fails WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.file << "\n" << out;
    EXPECT_NE(out.find(c.why), std::string::npos) << c.file << "\n" << out;
#if !TRUCK_SANITIZED_BUILD
    // Linux gives ru_maxrss in KiB, so the limit is 50 MiB, far below the 300 MiB file: reading
    // that whole would fail here. Sanitizer builds need much more memory of their own and are left
    // out.
    EXPECT_LT(usage.ru_maxrss, 50 * 1024) << c.file << ": peak KiB";
#endif
  }
}

}  // namespace
}  // namespace truck
