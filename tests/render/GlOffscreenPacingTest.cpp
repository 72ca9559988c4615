// The offscreen window's first seconds: with no display to pace it, the loop must not run ahead
// of the renderer, pile up unfinished frames and then stall (that took 2 GB and froze for 7-10 s).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace truck {
namespace {
namespace fs = std::filesystem;

// MB; a steady run takes about 130 MB, the sanitizer build a few hundred.
constexpr long kMemoryCeilingMb = 900;
constexpr double kLongestGapMs = 1000;

TEST(GlOffscreenPacing, DriveDemoStaysUnderAMemoryCeilingAndNeverGoesASecondWithoutAFrame) {
  const fs::path dir = fs::temp_directory_path() / ("truck_pacing_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out.txt";
  for (const char* vsync : {"", "--no-vsync"}) {
    SCOPED_TRACE(*vsync ? vsync : "vsync");
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(TRUCK_BINARY) +
                            " --scene DriveDemo --quit-after 3 " + vsync + " --data-dir " + dir.string() +
                            " > " + out.string() + " 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text;
    // The largest child so far, the game among them.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, kMemoryCeilingMb) << text;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"((\d+) frames in [\d.]+ s, longest gap between frames (\d+) ms)")))
        << text;
#ifndef TRUCK_SANITIZED_BUILD
    // Frame times under the sanitizers (several times slower, on a shared machine) say nothing
    // about the pacing; the normal build holds these.
    EXPECT_GT(std::stol(m[1]), 30) << text;
    EXPECT_LT(std::stod(m[2]), kLongestGapMs) << text;
#endif
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
