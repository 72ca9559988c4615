// The setting `weather` (day, rain, evening or 0..2): a play scene starts in that weather, as if
// it had been the stored choice; the weather manager stores it like any weather it applies.
#include <array>

#include "app/RuntimeSetup.h"
#include "core/ProgressKeys.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

constexpr std::array<const char*, 3> kNames = {"day", "rain", "evening"};

int WeatherIndex(const std::string& v) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (v == kNames[i] || v == std::to_string(i)) return static_cast<int>(i);
  return -1;
}

const bool step = RegisterSetupStep(950, "weather", [](Runtime& rt, const Options&) {
  const auto value = Settings::Find("weather");
  if (!value) return std::string();
  const int w = WeatherIndex(*value);
  if (w < 0) return "expected day, rain or evening (or 0..2), got '" + *value + "'";
  SqlitePrefs* prefs = rt.GetSystem<SqlitePrefs>();
  if (!prefs) prefs = &rt.AddSystem<SqlitePrefs>();
  prefs->SetIntForRun(keys::SelectedWeather, w);
  return std::string();
});

}  // namespace
}  // namespace truck
