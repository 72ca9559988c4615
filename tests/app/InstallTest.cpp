// The game installs like a desktop program and runs from its install prefix, wherever it is
// started from and whatever is left of the source tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& cmd, int* code) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The layout is the one the build was configured with (CI configures one build with games and
// share/games, as a distribution does).
TEST(Install, InstalledBinaryRunsFromItsPrefixAndNeverFromTheCheckout) {
  const fs::path build = fs::path(TRUCK_BINARY).parent_path();
  const fs::path root = fs::temp_directory_path() / ("truck-install-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path prefix = root / "prefix";
  int code = 0;
  std::string out = Shell("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "'", &code);
  ASSERT_EQ(code, 0) << out;

  const fs::path binary = prefix / TRUCK_INSTALL_BINDIR / "truckgame";
  const fs::path content = prefix / TRUCK_INSTALL_DATADIR / "truckgame/content";
  EXPECT_TRUE(fs::is_regular_file(binary));
  EXPECT_TRUE(fs::is_regular_file(content / "scenes/build.json"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/truckgame.desktop"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/256x256/apps/truckgame.png"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo/io.github.truckgame.TruckGame.metainfo.xml"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man6/truckgame.6"));

  // A scene only the installed content has: loading it proves the binary reads its own prefix.
  {
    std::ofstream probe(content / "scenes/InstallProbe.json");
    probe << R"({"objects": [{"name": "Probe"}]})";
  }
  // The prefix moves as a whole.
  const fs::path moved = root / "moved";
  fs::rename(prefix, moved);
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string bin = "'" + (moved / TRUCK_INSTALL_BINDIR / "truckgame").string() + "'";
  out = Shell("cd '" + elsewhere.string() + "' && " + bin + " --headless --scene InstallProbe --frames 3 --data-dir data", &code);
  EXPECT_EQ(code, 0) << out;
  out = Shell("cd '" + elsewhere.string() + "' && " + bin + " validate", &code);
  EXPECT_EQ(code, 0) << out;

  // Without its installed content it stops, naming where it looked, instead of reading the
  // checkout it was built from.
  fs::rename(moved / TRUCK_INSTALL_DATADIR / "truckgame/content", root / "content-out-of-reach");
  out = Shell("cd '" + elsewhere.string() + "' && " + bin + " --headless --frames 3 --data-dir data", &code);
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find((moved / TRUCK_INSTALL_DATADIR / "truckgame/content").string()), std::string::npos) << out;
  fs::remove_all(root);
}

#ifndef TRUCK_SANITIZED_BUILD
// Neither the checkout nor the build directory is written into the game: builds of one commit in
// two places give the same binary.
TEST(Install, TheBinaryHoldsNoBuildOrSourcePath) {
  std::ifstream in(TRUCK_BINARY, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(TRUCK_SOURCE_DIR), std::string::npos);
  EXPECT_EQ(bytes.find(fs::path(TRUCK_BINARY).parent_path().string()), std::string::npos);
}
#endif

}  // namespace
