#pragma once
// The ads facade through which game code shows adverts. This is its core: the live instance,
// the test and debug switches, the AdMob manager it owns, the four show-event lists the manager
// invokes, and the banner hiding around full-screen adverts.
#include <string>

#include "ads/AdmobManager.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UI.h"
#include "services/AdsRegistryFacts.h"

namespace truck {

enum class AdNetwork { AdMob = 0 };

class AdsController : public Component {
 public:
  static Ref<AdsController> Instance;

  // --- scene data ---
  bool TestMode = true;    // copied to the manager on creation: test advert units
  bool DebugMode = false;  // diagnostic logs of the facade, the manager and the registry
  Ref<GameObject> AdnotAvailable;
  Ref<AdmobManager> _admobManager;
  Ref<GameObject> BlackBackgroundImageForBanners;
  Array<AdNetwork> adPriority;
  UIEvent<> OnShowInterstitialAd;
  UIEvent<> OnShowRewardedAd;
  UIEvent<> OnShowRewardedInterstitialAd;
  UIEvent<> OnShowAppOpen;

  void HideActiveBanners_All();
  void ShowActiveBanners_All();
  void PrintStatus(const std::string& text, bool errorLog = false) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // What the remote-config registry reads of the advert side, installed while this facade is
  // the live one. (A separate object: the facade's field and the interface's query share the
  // name DebugMode.)
  std::shared_ptr<AdsRegistryFacts> facts_;
  bool live_ = false;
  std::uint64_t shownToken_ = 0;
  std::uint64_t closedToken_ = 0;
  Ref<AdmobManager> subscribedTo_;
};

}  // namespace truck
