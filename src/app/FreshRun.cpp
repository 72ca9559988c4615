// Each game started in this process (a run, a campaign, a benchmark iteration) starts from the
// state a fresh process has: the game keeps some of its state in class-wide fields, as it keeps
// it across scenes, and those would otherwise carry one run's end into the next run's start.
#include "ads/AdPlacements.h"
#include "ads/AdmobManager.h"
#include "ads/AdsRemoteCheck.h"
#include "app/RuntimeSetup.h"
#include "menus/CompanionManager.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "menus/RG_RotateAround.h"

namespace truck {
namespace {
// First of all steps: later ones (the probe address, the level flags) set their own values.
const bool step = RegisterSetupStep(0, "fresh process state", [](Runtime&, const Options&) {
  AdsRemoteCheck::ResetToDefaults();
  AdsRemoteCheck::probeAddress = AdsRemoteCheck::kDefaultProbeAddress;
  AdPlacements::Reset();
  AdmobManager::DictUpdated = false;
  MainMenu::levelno = 0;
  MainMenu::OffroadLevelno = 0;
  GarageManager::currentTruckIndex = 0;
  CompanionManager::currentCompanionIndex = 0;
  RG_RotateAround::isDrag = false;
  RG_RotateAround::isMousePressed = false;
  return std::string();
});
}  // namespace
}  // namespace truck
