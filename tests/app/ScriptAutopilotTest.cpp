// A script hands a level to the mission autopilot and takes it back, and reads the
// level-complete panel once it opens; the weather picker's operations are callable by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunBinary.h"
#include "level/PlayScenePaths.h"

namespace truck {
namespace {

std::string RunLevelScript(const std::string& name, const std::string& scene, const std::string& script,
                           int* code) {
  const auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "run.txt";
  std::ofstream(file) << script;
  std::string out;
  *code = testing::RunBinary("--headless --scene " + scene + " --level 0 --frame-step 0.02 --data-dir " +
                                 (dir / "data").string() + " --script " + file.string(),
                             &out);
  std::filesystem::remove_all(dir);
  return out;
}

// The script goes on after the panel opens: it reads the reward and total lines (the level's
// pay and the new balance), takes the controls back and the panel stays.
TEST(ScriptAutopilot, PlaysEachModesLevelToItsPanelAndTheScriptReadsIt) {
  using namespace playscene;
  for (const char* scene : {"GamePlay", "OffRoadGamePlay"}) {
    SCOPED_TRACE(scene);
    const std::string script = std::string("set-key totalcash int 700\n") +
                               "wait 1\n"
                               "autopilot mission\n"
                               "wait-for " + kLevelComplete + " active 900\n"
                               "expect-key levelcash int 500\n"
                               "expect-key totalcash int 1200\n"
                               "expect-text " + kLevelScore + " 500\n"
                               "expect-text " + kTotalScore + " 1200\n"
                               "autopilot off\n"
                               "wait 2\n"
                               "expect-active " + kLevelComplete + "\n";
    int code = 0;
    const std::string out = RunLevelScript("truck-script-autopilot", scene, script, &code);
    EXPECT_EQ(code, 0) << out;
  }
}

// AcceptWeather takes the weather's number like the other operations of the picker; a rewarded
// advert (closed by itself in a headless run) keeps the choice.
TEST(ScriptAutopilot, TheWeatherPickersOperationsAreCallableByName) {
  const std::string script =
      "wait 1\n"
      "call WeatherManager.ShowConfirmPanel 2\n"
      "call WeatherManager.AcceptWeather 2\n"
      "wait 5\n"
      "expect-key SelectedWeather int 2\n"
      "call WeatherManager.SetWeather 1\n"
      "expect-key SelectedWeather int 1\n";
  int code = 0;
  const std::string out = RunLevelScript("truck-script-weather", "GamePlay", script, &code);
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
}  // namespace truck
