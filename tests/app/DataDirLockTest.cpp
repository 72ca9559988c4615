// One game per data directory: a second game or headless run on a directory in use stops at once
// and touches nothing; the lock goes with its process, however that ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "RunBinary.h"

namespace truck {
namespace {
namespace fs = std::filesystem;

// Starts `truckgame ARGS` in the background; its output goes to /dev/null.
pid_t Start(const std::string& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string cmd = "exec " + std::string(TRUCK_BINARY) + " " + args + " >/dev/null 2>&1";
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Waits until a process holds the lock of `dir`, as the kernel lists it (testing for it by taking
// the lock would race with the game taking it).
bool WaitUntilLocked(const fs::path& dir) {
  for (int i = 0; i < 600; ++i) {
    struct stat st {};
    if (::stat((dir / "truckgame.lock").c_str(), &st) == 0) {
      std::ifstream locks("/proc/locks");
      const std::string inode = ":" + std::to_string(st.st_ino) + " ";
      for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(DataDirLock, ASecondGameOnTheSameDirectoryStopsAtOnceAndTouchesNothing) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("datadir-lock-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string first = dir.string() + "-first.txt", second = dir.string() + "-second.txt";
  std::ofstream(first) << "set-key totalcash int 7100\nwait 1000000\n";
  std::ofstream(second) << "set-key totalcash int 6100\nquit\n";

  const pid_t game = Start("--headless --data-dir " + dir.string() + " --script " + first);
  ASSERT_TRUE(WaitUntilLocked(dir));
  std::string out;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(testing::RunBinary("--headless --data-dir " + dir.string() + " --script " + second, &out), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(out.find("another truckgame is using " + dir.string()), std::string::npos) << out;
  std::printf("second run refused after %.3f s\n", seconds);
  // Reading needs no lock; removing does.
  EXPECT_EQ(testing::RunBinary("prefs show --data-dir " + dir.string(), &out), 0) << out;
  EXPECT_EQ(testing::RunBinary("prefs reset --data-dir " + dir.string(), &out), 1);
  EXPECT_NE(out.find("another truckgame is using"), std::string::npos) << out;

  // The first game ends normally and keeps its own progress, not the refused run's.
  ::kill(game, SIGTERM);
  EXPECT_EQ(Wait(game), 0);
  EXPECT_EQ(testing::RunBinary("prefs show --data-dir " + dir.string(), &out), 0);
  EXPECT_NE(out.find("\"totalcash\" int = 7100"), std::string::npos) << out;

  // A killed game leaves no lock behind.
  const pid_t killed = Start("--headless --data-dir " + dir.string() + " --script " + first);
  ASSERT_TRUE(WaitUntilLocked(dir));
  ::kill(killed, SIGKILL);
  EXPECT_EQ(Wait(killed), -SIGKILL);
  EXPECT_EQ(testing::RunBinary("--headless --frames 1 --log-level off --data-dir " + dir.string(), &out), 0) << out;
  EXPECT_EQ(testing::RunBinary("prefs reset --data-dir " + dir.string(), &out), 0) << out;

  fs::remove_all(dir);
  fs::remove(first);
  fs::remove(second);
}

}  // namespace
}  // namespace truck
