// A script in the window never stalls without a word: a wait that cannot end times out with a
// message naming its line, what it waited for and what holds the game (here, an advert).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunBinary.h"

namespace truck {
namespace {

TEST(GlWindowScriptWait, AWaitThatCannotEndTimesOutNamingItsLineAndWhatHoldsTheGame) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("window-wait-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto script = dir / "script.txt";
  std::ofstream(script) << "ads wait-initialized\nads wait-loaded rewarded\nads show rewarded\n"
                           "wait-for Canvas/NoSuchPanel active 3\nquit\n";
  std::string out;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int code = testing::RunBinary("--scene AdsTest --quit-after 60 --data-dir " + (dir / "data").string() +
                                          " --script " + script.string(),
                                      &out);
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("script.txt:4: timed out after 3 s waiting for Canvas/NoSuchPanel to be active; an advert "
                     "still on screen (rewarded"),
            std::string::npos)
      << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace truck
