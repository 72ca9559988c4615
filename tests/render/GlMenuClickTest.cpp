// The shipped menu in the window at 16:9 and 4:3: the first-run buttons and Play are where a
// player clicks them.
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

TEST(GlMenuClick, TheFirstRunButtonsAndPlayAreClickableAtBothScreenShapes) {
  struct Case {
    const char* window;
    int acceptX, acceptY, doneX, doneY, playX, playY;  // window pixels of the button centres
  } cases[] = {
      {"1280x720", 793, 473, 1127, 657, 640, 613},
      {"1024x768", 635, 475, 901, 717, 512, 683},
  };
  const fs::path dir = fs::temp_directory_path() / ("truck_menu_click_" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt";
    // Waits for what the player sees, so a slow machine only makes the run longer.
    std::ofstream(script) << "wait 1\n"
                          << "click " << c.acceptX << " " << c.acceptY << "\n"
                          << "wait-for Canvas/ProfilePanel active 20\nwait 0.3\n"
                          << "click " << c.doneX << " " << c.doneY << "\n"
                          << "wait-for Canvas/MainMenu active 20\nwait 0.3\n"
                          << "click " << c.playX << " " << c.playY << "\n"
                          << "wait-for Canvas/TruckSelectionPanel active 20\nquit\n";
    const fs::path out = dir / "out.txt";
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                            std::string(TRUCK_BINARY) + " --data-dir " + (dir / "data").string() +
                            " --scene MainMenu --window " + c.window + " --script " +
                            script.string() + " > " + out.string() + " 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
