// `--level K --truck T [--companion C]`: starts a play scene as if the menu had chosen the level,
// the truck and the companion, for tests, tools and anyone checking a level.
#include "app/RuntimeSetup.h"
#include "core/ProgressKeys.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "runtime/NumberInput.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

constexpr int kLastLevelNumber = 5;  // 5 = after the fifth level, which the set-up handles
constexpr long long kMaxIndex = 1000000;  // far past any catalogue; a bound keeps it an int

std::string Check(const std::string& flag, const std::string& v, long long max) {
  std::string why;
  return ParseWholeNumber(v, 0, max, why) ? std::string() : flag + ": " + why;
}

const bool flags =
    RegisterFlag({"--level", "K", "level index 0..5 for the play scene (offroad in OffRoadGamePlay)"}) &&
    RegisterFlagCheck("--level", [](const std::string& v) { return Check("--level", v, kLastLevelNumber); }) &&
    // A truck past the catalogue is allowed: the level set-up has a rule for it.
    RegisterFlag({"--truck", "T", "driven truck index (GarageManager.currentTruckIndex)"}) &&
    RegisterFlagCheck("--truck", [](const std::string& v) { return Check("--truck", v, kMaxIndex); }) &&
    RegisterFlag({"--companion", "C", "selected companion for this run only (not stored)"}) &&
    RegisterFlagCheck("--companion", [](const std::string& v) { return Check("--companion", v, kMaxIndex); });

int IntValue(const Options& o, const char* flag) {
  std::string why;
  return static_cast<int>(ParseWholeNumber(*o.Value(flag), 0, kMaxIndex, why).value_or(0));
}

}  // namespace

// Sets the process-wide values before the first scene loads. Used by the run and by `map`.
void ApplyLevelChoice(Runtime& rt, const Options& o) {
  if (o.Has("--level")) {
    const int k = IntValue(o, "--level");
    if (o.scene && *o.scene == "OffRoadGamePlay") MainMenu::OffroadLevelno = k;
    else MainMenu::levelno = k;
  }
  if (o.Has("--truck")) GarageManager::currentTruckIndex = IntValue(o, "--truck");
  if (o.Has("--companion")) {
    SqlitePrefs* prefs = rt.GetSystem<SqlitePrefs>();
    if (!prefs) prefs = &rt.AddSystem<SqlitePrefs>();
    prefs->SetIntForRun(keys::SelectedCompanion, IntValue(o, "--companion"));
  }
}

namespace {
const bool step = RegisterSetupStep(900, "level choice", [](Runtime& rt, const Options& o) {
  ApplyLevelChoice(rt, o);
  return std::string();
});
}  // namespace
}  // namespace truck
