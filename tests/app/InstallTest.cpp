// The game installs like a desktop program and runs from its install prefix, wherever it is
// started from and whatever is left of the source tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST(Install, InstalledBinaryRunsFromItsPrefix) {
  const fs::path build = fs::path(TRUCK_BINARY).parent_path();
  const fs::path root = fs::temp_directory_path() / ("truck-install-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path prefix = root / "prefix";
  int code = 0;
  std::string out = Shell("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "'", &code);
  ASSERT_EQ(code, 0) << out;

  EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "truckgame"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/truckgame/content/scenes/build.json"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/truckgame.desktop"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/256x256/apps/truckgame.png"));

  // A scene only the installed content has: loading it proves the binary reads its own prefix.
  {
    std::ofstream probe(prefix / "share/truckgame/content/scenes/InstallProbe.json");
    probe << R"({"objects": [{"name": "Probe"}]})";
  }
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string bin = "'" + (prefix / "bin" / "truckgame").string() + "'";
  out = Shell("cd '" + elsewhere.string() + "' && " + bin + " --headless --scene InstallProbe --frames 3 --data-dir data", &code);
  EXPECT_EQ(code, 0) << out;
  out = Shell("cd '" + elsewhere.string() + "' && " + bin + " validate", &code);
  EXPECT_EQ(code, 0) << out;
  fs::remove_all(root);
}

}  // namespace
