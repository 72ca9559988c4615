#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  // A sanitizer report exits without flushing a buffered stdout.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ::testing::InitGoogleTest(&argc, argv);
  // Games the tests start without --data-dir use a directory of this test process's own, never
  // the developer's progress, settings or logs, nor one that a test running beside it holds.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("truck-tests-" + std::to_string(::getpid()));
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (data / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (data / "state").c_str(), 1);
  const int code = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return code;
}
