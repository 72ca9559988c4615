#pragma once
// Small helpers the menu controllers share: the ads facade's presence, the full-screen preloads,
// the button on a scene object, and reward callbacks that outlive their controller safely.
#include <memory>

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "platform/Errors.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace truck::menu_ui {

// The live ads facade, or nullptr: every advert step is skipped without it.
inline AdsController* Facade() { return AdsController::Instance.get(); }

// Interstitial, rewarded and rewarded interstitial of slot 0, so a later show finds one loaded.
inline void PreloadFullScreenAdverts() {
  AdsController* facade = Facade();
  if (!facade) return;
  AdmobManager& m = *facade->_admobManager;
  m.RequestAndLoadInterstitialAd(0);
  m.RequestAndLoadRewardedAd(0);
  m.RequestAndLoadRewarded_InterstitalAd(0);
}

// The button on `object`; a missing object or button is a missing reference.
inline Button& ButtonOf(const Ref<GameObject>& object) {
  Button* b = object->GetComponent<Button>();
  if (!b) throw MissingReferenceError("no button on " + object->Path());
  return *b;
}

// A callback for the facade that runs `op` on `self` if it still exists when the advert ends
// (the scene may have been left in between).
template <class C>
std::function<void()> Later(C& self, void (C::*op)()) {
  std::weak_ptr<C> weak = std::static_pointer_cast<C>(self.shared_from_this());
  return [weak, op] {
    if (auto c = weak.lock(); c && !c->IsDestroyed()) (c.get()->*op)();
  };
}

}  // namespace truck::menu_ui
