// The play scene's own buttons in the window: the wait skip of the first intro and the pause
// menu are where a player clicks them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace truck {
namespace {
namespace fs = std::filesystem;

TEST(GlPlayClick, TheWaitSkipAndThePauseMenuAreClickable) {
  const fs::path dir = fs::temp_directory_path() / ("truck_play_click_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // 1280x720 shows the 1920x1080 canvas at 2/3: SKIP at (933, 667), RESUME at (640, 253).
  const fs::path script = dir / "script.txt";
  // The waits are for what the player sees, so a slow machine only makes the run longer.
  std::ofstream(script) << "wait-for Canvas/SkipWait active\nwait 0.3\n"
                        << "click 933 667\n"
                        << "wait-for Canvas/Startengine active\n"
                        << "call GamePlay.pause\n"
                        << "wait-for Canvas/PausePanel active\nwait 0.3\n"
                        << "click 640 253\n"
                        << "wait-for Canvas/PausePanel inactive 10\nquit\n";
  const fs::path out = dir / "out.txt";
  const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string(TRUCK_BINARY) + " --data-dir " + (dir / "data").string() +
                          " --scene GamePlay --level 0 --window 1280x720 --script " +
                          script.string() + " > " + out.string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
