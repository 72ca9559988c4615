/*
 * Free functions that keep no state between calls: the ads facade is fetched anew in each advert
 * call, and a missing one simply means there is nothing to do. The gate asks the placement's own
 * switch last, once the level and the ads as a whole have passed.
 */
#include "level/AdvertBreaks.h"

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "platform/Scenes.h"

namespace truck::level {

namespace {
constexpr int kFullScreenSlot = 0;
}  // namespace

bool AdvertGate(int level, const LevelSwitches& switches) {
  // Tested before the cast to an unsigned index: level -1 or 5 returns false instead of reading
  // outside the five entries.
  if (level < 0 || level >= static_cast<int>(switches.size())) return false;
  AdsController* facade = AdsController::Instance.get();
  if (!facade || !AdsRemoteCheck::CanShowAds()) return false;
  const PlacementSwitch placement = switches[static_cast<std::size_t>(level)];
  if (!placement || !placement()) return false;
  facade->ShowInterstitialAd_Admob(kFullScreenSlot);
  return true;
}

void RequestAdverts() {
  AdsController* facade = AdsController::Instance.get();
  if (!facade) return;
  AdmobManager* manager = facade->_admobManager.get();
  if (!manager) return;
  manager->RequestAndLoadInterstitialAd(kFullScreenSlot);
  manager->RequestAndLoadRewardedAd(kFullScreenSlot);
  manager->RequestAndLoadRewarded_InterstitalAd(kFullScreenSlot);
}

void ReloadActiveScene() {
  const int index = SceneManager::ActiveSceneBuildIndex();
  if (index >= 0)
    SceneManager::LoadScene(index);
  else
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

}  // namespace truck::level
