/*
 * Locks a button on enable and polls until an advert can be shown, then unlocks it and ends. The
 * unlock is not withdrawn until the component is enabled again.
 */
#include "menus/RewardReadyCheck.h"

#include "menus/MenuUi.h"

namespace truck {
namespace {
// Parents come before their children, so index 0 is the button's own object; OnEnable starts at 1
// to keep it active.
void Gather(GameObject& o, Array<Ref<GameObject>>& out) {
  out.push_back(o.ref());
  for (const auto& child : o.children()) Gather(*child, out);
}
}  // namespace

void RewardReadyCheck::Awake() {
  if (RewardedBtn) return;
  if (Button* own = GetComponent<Button>())
    RewardedBtn = Ref<Button>(std::static_pointer_cast<Button>(own->shared_from_this()));
}

void RewardReadyCheck::OnEnable() {
  if (!RewardedBtn) return;
  RewardedBtn->SetInteractable(false);
  GameObject& button = RewardedBtn->gameObject();
  if (button.childCount() > 0) {
    heirarchy.clear();
    Gather(button, heirarchy);
    for (int i = 1; i < heirarchy.Length(); ++i) heirarchy[i]->SetActive(false);
  }
  check_ = StartSequence(Check());
}

// Stops the polling, so that enabling again leaves a single sequence running.
void RewardReadyCheck::OnDisable() {
  if (check_) StopSequence(check_);
  check_ = {};
}

bool RewardReadyCheck::RewardedReady() {
  AdsController* facade = menu_ui::Facade();
  if (!facade || !facade->_admobManager) return false;
  const auto& rewarded = facade->_admobManager->_rewardedAd;
  // The tests run from list to slot to advert, each guarding the next.
  return !rewarded.empty() && rewarded[0] && rewarded[0]->CanShowAd();
}

Sequence RewardReadyCheck::Check() {
  while (!RewardedReady()) co_await WaitRealtime(RecheckTime);
  RewardedBtn->SetInteractable(true);
  // Shows everything gathered, including objects that were hidden before OnEnable.
  if (RewardedBtn->gameObject().childCount() > 0)
    for (auto& o : heirarchy) o->SetActive(true);
}

TRUCK_REGISTER_COMPONENT(RewardReadyCheck, [](auto& c) {
  c.Field("RewardedBtn", &RewardReadyCheck::RewardedBtn);
  c.Field("RecheckTime", &RewardReadyCheck::RecheckTime);
});

}  // namespace truck
