#pragma once
// Keeps a rewarded-advert button inactive, its children hidden, until a rewarded advert of slot
// 0 is loaded and showable; it checks again every `RecheckTime` seconds of real time.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class RewardReadyCheck : public Component {
 public:
  Ref<Button> RewardedBtn;  // defaults to the button on this object
  float RecheckTime = 2;    // s of real time between checks
  Array<Ref<GameObject>> heirarchy;  // the button's object, then everything below it

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // True when the ads facade holds a showable rewarded advert of slot 0.
  static bool RewardedReady();

 private:
  Sequence Check();
  SequenceHandle check_;
};

}  // namespace truck
