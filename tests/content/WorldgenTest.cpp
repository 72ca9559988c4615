// The play scenes and their generated art are checked in; regenerating them must give the same
// bytes, so a hand edit of a generated file or a generator change without its output shows here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Worldgen, RegeneratingReproducesTheCheckedInContent) {
  const fs::path out = fs::temp_directory_path() / ("worldgen-test-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string cmd = std::string(WORLDGEN_BINARY) + " " + out.string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

  const fs::path content = fs::path(TRUCK_SOURCE_DIR) / "content";
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), out);
    ++files;
    const fs::path checkedIn = content / rel;
    ASSERT_TRUE(fs::exists(checkedIn)) << rel << " is generated but not checked in";
    EXPECT_TRUE(ReadAll(e.path()) == ReadAll(checkedIn))
        << rel << " differs from what the generator writes; run: build/tools/worldgen/worldgen content";
  }
  EXPECT_GT(files, 0);
  // The other way round for the models: a checked-in model the generator no longer writes is
  // stale (a renamed or dropped model would otherwise linger and still be loadable).
  for (const auto& e : fs::directory_iterator(content / "models"))
    EXPECT_TRUE(fs::exists(out / "models" / e.path().filename())) << e.path().filename() << " is checked in but not generated";
  fs::remove_all(out);
}

}  // namespace
