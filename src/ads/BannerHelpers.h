#pragma once
// Two small components that drive banners from loading screens, and the advert test panel.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class Text;

// On a loading screen: all three banners, then an interstitial; on leaving it, back to the menu
// banners (slots 0 and 1, the in-level banner 2 hidden).
class loadingAds : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence ShowBanners();
};

// On a loading screen that only wants the medium rectangle.
class loadingAds2 : public Component {
 public:
  void OnEnable() override;
};

// A debug screen whose buttons call the facade's operations on slot 0.
class Testingads : public Component {
 public:
  Ref<Text> adstext;

  void Awake() override;

  void ShowBanner_Admob(int index);
  void HideBanner_Admob(int index);
  void HideBanner_All();
  void DestroyBanner_Admob(int index);
  void ShowInterStitial_Admob();
  void ShowInterStitialLoading_Admob();
  void ShowRewarded_Admob();
  void ShowRewardedLoading_Admob();
  void ShowRewardedInterstitial_Admob();
  void ShowRewardedInterstitialLoading_Admob();
  void ShowInterStitial_All();
  void ShowInterStitial_Loading_All();
  void ShowRewarded_All();
  void ShowRewardedAd_Loading_All();
  void ShowBanner_MAX();
  void HideBanner_MAX();
  void ShowInterStitial_MAX();
  void ShowInterStitial_Loading_MAX();
  void ShowRewarded_MAX();
  void ShowRewardedLoading_Max();
  void ShowDebugger_Max();
  void REWARD();

 private:
  Sequence WriteTestMode();
};

}  // namespace truck
