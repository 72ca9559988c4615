// The `weather` setting starts a play scene in that weather, as the screenshot commands use it;
// a value that names no weather stops the run before anything starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "RunBinary.h"

namespace truck::testing {
namespace {

TEST(WeatherSettingRun, APlaySceneStartsInTheWeatherAskedForAndABadOneIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("truck-weather-run-" + std::to_string(::getpid()));
  std::string out;
  EXPECT_EQ(RunBinary("--headless --scene GamePlay --level 0 --set weather=evening --seconds 0.2 --data-dir " + dir.string(), &out), 0)
      << out;
  EXPECT_NE(out.find("Weather set to: Evening"), std::string::npos) << out;
  EXPECT_NE(RunBinary("--headless --scene GamePlay --set weather=fog --seconds 0.2 --data-dir " + dir.string(), &out), 0);
  EXPECT_NE(out.find("expected day, rain or evening"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace truck::testing
