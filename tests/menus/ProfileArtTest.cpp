// The checked-in art of the calendar, profile, company and music panels is what its generator
// writes: regenerating it reproduces every file byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace truck {
namespace {
namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProfileArt, RegeneratingReproducesTheCheckedInFiles) {
  if (std::system("python3 -c 'pass' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const fs::path source(TRUCK_SOURCE_DIR);
  const fs::path out = fs::temp_directory_path() / ("truck_profile_art_" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string cmd = "python3 " + (source / "tools/menuart/profile_art.py").string() + " " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int files = 0;
  for (const char* dir : {"textures", "sounds"}) {
    for (const auto& f : fs::directory_iterator(out / dir)) {
      SCOPED_TRACE(f.path().filename().string());
      EXPECT_EQ(Bytes(f.path()), Bytes(source / "content" / dir / f.path().filename()));
      ++files;
    }
  }
  EXPECT_EQ(files, 10);  // 4 avatars, 3 company logos, the tick, 2 tracks
  fs::remove_all(out);
}

}  // namespace
}  // namespace truck
