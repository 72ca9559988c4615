/*
 * Holds at most one settings file for the whole process, loaded once and handed out as a plain
 * pointer. The setup step loads it, passes the analytics choice to the sinks and applies the
 * values to the game. Later callers change the values in memory, then save and apply them in
 * separate calls. Without a file, saving does nothing and applying uses the defaults.
 */
#include "app/PlayerSettings.h"

#include <memory>

#include "app/RuntimeSetup.h"
#include "platform/Log.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/analytics/AnalyticsSinks.h"

namespace truck {
namespace {
const bool declared = Settings::DeclareLocation("settings.file");  // never from a recording

std::unique_ptr<SettingsFile>& Current() {
  static std::unique_ptr<SettingsFile> file;
  return file;
}
bool& Loaded() {
  static bool loaded = false;
  return loaded;
}

// After the engine systems (200): the analytics switch reaches the sinks.
const bool step = RegisterSetupStep(300, "player settings", [](Runtime& rt, const Options& o) {
  SettingsFile* file = LoadPlayerSettings(!o.headless);
  if (!file) return std::string();
  if (auto* sinks = rt.GetSystem<analytics::AnalyticsSinks>()) sinks->filesEnabled = file->values.analytics;
  ApplyPlayerSettings();
  return std::string();
});
}  // namespace

SettingsFile* LoadPlayerSettings(bool windowed) {
  // The first call decides for the whole run: later ones return its result, null included,
  // whatever they pass for windowed.
  if (Loaded()) return Current().get();
  Loaded() = true;
  std::optional<std::filesystem::path> path;
  // A non-empty setting wins over the default path, even in a window.
  if (auto chosen = Settings::Find("settings.file"); chosen && !chosen->empty()) path = *chosen;
  else if (windowed) path = SettingsFile::DefaultPath();
  if (!path) return nullptr;
  Current() = std::make_unique<SettingsFile>(*path);
  // The player's first run leaves a commented file to edit.
  if (!Current()->Load() && windowed) SavePlayerSettings();
  return Current().get();
}

SettingsFile* PlayerSettings() { return Current().get(); }

void ApplyPlayerSettings() {
  const GameSettings defaults;
  const GameSettings& s = Current() ? Current()->values : defaults;
  VehicleCamera::sensitivity = static_cast<float>(s.cameraSensitivity);
  if (Runtime::Current()) VehicleKit::SetGearbox(s.gearbox == "manual" ? GearboxType::Manual : GearboxType::Automatic);
}

int& Saves() {
  static int saves = 0;
  return saves;
}

int PlayerSettingsSaves() { return Saves(); }

void SavePlayerSettings() {
  if (!Current()) return;
  // Counted before the write, so the number moves even when the write fails.
  ++Saves();
  if (std::string error; !Current()->Save(error)) Log::Warning("[Settings] " + error);
}

}  // namespace truck
