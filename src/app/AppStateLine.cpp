// `inspect-app`: the process-wide state a flow changes, in one line.
#include "app/RuntimeSetup.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// Counts the scene loads of a runtime (a restart or next level is a reload of the same scene).
struct SceneLoadCounter : RuntimeSystem {
  long long loads = 0;
  void OnSceneLoaded(const std::string&) override { ++loads; }
};

SceneLoadCounter& Counter(Runtime& rt) {
  if (auto* c = rt.GetSystem<SceneLoadCounter>()) return *c;
  return rt.AddSystem<SceneLoadCounter>();
}

const bool step = RegisterSetupStep(200, "scene load counter", [](Runtime& rt, const Options&) {
  Counter(rt);
  return std::string();
});

const bool command = RegisterScriptCommand("inspect-app", "inspect-app", [](ScriptCall& call) {
  call.ExpectArgs(0, 0);
  Inspection out;
  out.Add("timeScale", Time::timeScale());
  out.Add("targetFrameRate", Application::targetFrameRate());
  out.Add("qualityLevel", QualitySettings::GetQualityLevel());
  out.Add("screenNeverSleeps", Device::ScreenNeverSleeps());
  out.Add("masterVolume", AudioListener::volume());
  out.Add("MainMenu.levelno", MainMenu::levelno);
  out.Add("MainMenu.OffroadLevelno", MainMenu::OffroadLevelno);
  out.Add("GarageManager.currentTruckIndex", GarageManager::currentTruckIndex);
  out.Add("scene", call.runtime.activeSceneName());
  out.Add("sceneLoads", Counter(call.runtime).loads);
  call.print("app" + out.text());
});

}  // namespace
}  // namespace truck
