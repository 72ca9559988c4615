#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzTargets.h"

namespace truck {
namespace {
namespace fs = std::filesystem;

std::vector<fs::path> FilesOf(const fs::path& p) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) out.push_back(p);
  else if (fs::is_directory(p, ec))
    for (const auto& e : fs::directory_iterator(p))
      if (e.is_regular_file() && e.path().filename() != ".gitkeep") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Every input a fuzzer ever crashed on (kept under fuzz/regressions/TARGET/) and every seed runs
// through the fuzzed entry point: no crash, no stray exception, and in the sanitizer build no
// report.
TEST(FuzzRegressions, EveryKeptInputAndEverySeedRunsCleanly) {
  const fs::path source = TRUCK_SOURCE_DIR;
  for (const auto& target : fuzz::Targets()) {
    auto files = FilesOf(source / "fuzz" / "regressions" / target.name);
    const std::size_t kept = files.size();
    auto seeds = FilesOf(source / target.seeds);
    EXPECT_FALSE(seeds.empty()) << target.name << ": no seeds at " << target.seeds;
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      EXPECT_NO_THROW(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
          << target.name << ": " << f;
    }
    RecordProperty(target.name, static_cast<int>(kept));
  }
}

}  // namespace
}  // namespace truck
