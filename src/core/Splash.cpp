/*
 * Runs the splash scene from Awake: it starts the timed sequence, sets the quality, restores full
 * volume and shows the loading panel. The sequence then works through its advert steps and opens
 * the main menu.
 */
#include "core/Splash.h"

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace truck {

void Splash::Awake() {
  StartSequence(StartupFlow());
  SetGraphicsQuality();
  AudioListener::SetVolume(1.0f);
  LoadingPanel->SetActive(true);
}

Splash::QualityTier Splash::TierFor(int memoryMb) {
  // Limits are inclusive and tested in rising order: 2100 MB gives 30 fps at level 0, 2101 gives
  // 60 at level 1, and 8201 passes every test and gets level 3.
  if (memoryMb <= 2100) return {30, 0};
  if (memoryMb <= 4096) return {60, 1};
  if (memoryMb <= 8200) return {60, 2};
  return {60, 3};
}

void Splash::SetGraphicsQuality() {
  const int memory = Device::SystemMemorySize();
  Application::SetTargetFrameRate(60);
  const QualityTier tier = TierFor(memory);
  Application::SetTargetFrameRate(tier.targetFrameRate);
  QualitySettings::SetQualityLevel(tier.qualityLevel, true);
}

// The advert steps are skipped when the boot scene carried no facade or the switch is off; the
// menu opens after the full 12 s either way.
Sequence Splash::StartupFlow() {
  co_await Wait(4.0);
  // Instance is tested first, so nothing is called through a null facade.
  if (AdsController::Instance && AdsRemoteCheck::CanShowAppOpen())
    AdsController::Instance->_admobManager->ShowAppOpenAdIfAvailable(0);
  co_await Wait(1.0);
  if (AdsController::Instance && AdsRemoteCheck::CanShowRectMediumBanner())
    AdsController::Instance->ShowBannerAd_Admob(1);
  // The banner step comes 5 s after the start and its removal at 10 s; the last 2 s complete the
  // 12.
  co_await Wait(5.0);
  if (AdsController::Instance && AdsRemoteCheck::CanShowRectMediumBanner())
    AdsController::Instance->HideBannerAd_Admob(1);
  co_await Wait(2.0);
  SceneManager::LoadScene("MainMenu");
}

TRUCK_REGISTER_COMPONENT(Splash, [](auto& c) {
  c.Field("LoadingPanel", &Splash::LoadingPanel);
  c.Op("SetGraphicsQuality", &Splash::SetGraphicsQuality);
});

}  // namespace truck
