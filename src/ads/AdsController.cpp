#include "ads/AdsController.h"

#include "platform/Log.h"

namespace truck {

Ref<AdsController> AdsController::Instance;

namespace {
class FacadeFacts : public AdsRegistryFacts {
 public:
  explicit FacadeFacts(AdsController& f) : facade_(f) {}
  bool DebugMode() const override { return facade_.DebugMode; }
  bool UseRemoteConfig() const override {
    auto* m = facade_._admobManager.get();
    return m && m->_UseRemoteConfig;
  }
  bool DictUpdated() const override { return AdmobManager::DictUpdated; }

 private:
  AdsController& facade_;
};
}  // namespace

void AdsController::Awake() {
  // A second facade (from a reloaded boot scene) gives way to the first.
  live_ = KeepFirstInstance(*this, Instance, gameObject().parent() == nullptr);
  if (!live_) return;
  if (auto* m = _admobManager.get()) m->_TestMode = TestMode;
  facts_ = std::make_shared<FacadeFacts>(*this);
  AdsRegistryFacts::Install(facts_);
}

void AdsController::OnDestroy() {
  // The registry holds the facts weakly: dropping them uninstalls them.
  facts_.reset();
}

void AdsController::OnEnable() {
  if (!live_) return;
  if (auto* m = _admobManager.get()) {
    shownToken_ = m->FullScreenAd_Shown.Subscribe([this] { HideActiveBanners_All(); });
    closedToken_ = m->FullScreenAd_Closed.Subscribe([this] { ShowActiveBanners_All(); });
    subscribedTo_ = _admobManager;
  }
}

void AdsController::OnDisable() {
  if (auto* m = subscribedTo_.get()) {
    m->FullScreenAd_Shown.Unsubscribe(shownToken_);
    m->FullScreenAd_Closed.Unsubscribe(closedToken_);
  }
  subscribedTo_.Reset();
}

void AdsController::HideActiveBanners_All() {
  PrintStatus("HideActiveBanners_All CALLED");
  if (auto* bg = BlackBackgroundImageForBanners.get()) bg->SetActive(true);
  if (auto* m = _admobManager.get()) m->HideActiveBanners();
}

void AdsController::ShowActiveBanners_All() {
  PrintStatus("ShowActiveBanners_All CALLED");
  if (auto* bg = BlackBackgroundImageForBanners.get()) bg->SetActive(false);
  if (auto* m = _admobManager.get()) m->ShowActiveBanners();
}

void AdsController::PrintStatus(const std::string& text, bool) const {
  if (DebugMode) Log::Info("###AdsController### " + text);
}

TRUCK_REGISTER_COMPONENT(AdsController, [](auto& c) {
  c.Field("TestMode", &AdsController::TestMode);
  c.Field("DebugMode", &AdsController::DebugMode);
  c.Field("AdnotAvailable", &AdsController::AdnotAvailable);
  c.Field("_admobManager", &AdsController::_admobManager);
  c.Field("BlackBackgroundImageForBanners", &AdsController::BlackBackgroundImageForBanners);
  c.Field("adPriority", &AdsController::adPriority);
  c.Field("OnShowInterstitialAd", &AdsController::OnShowInterstitialAd);
  c.Field("OnShowRewardedAd", &AdsController::OnShowRewardedAd);
  c.Field("OnShowRewardedInterstitialAd", &AdsController::OnShowRewardedInterstitialAd);
  c.Field("OnShowAppOpen", &AdsController::OnShowAppOpen);
  c.Op("HideActiveBanners_All", &AdsController::HideActiveBanners_All);
  c.Op("ShowActiveBanners_All", &AdsController::ShowActiveBanners_All);
});

}  // namespace truck
