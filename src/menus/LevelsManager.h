#pragma once
// Level and mode unlocks of the menu: shows each lockable level position as open or locked,
// unlocks one position, all positions of a mode, or the offroad mode for an advert, and keeps
// the lock controls tappable again whatever way an attempt ends.
#include <string_view>

#include "core/ProgressKeys.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class LevelsManager : public Component {
 public:
  static constexpr std::string_view CityAllUnlockedKey = keys::CityAllLevelsUnlocked;
  static constexpr std::string_view OffroadAllUnlockedKey = keys::OffroadAllLevelsUnlocked;

  // --- scene data; the arrays of one mode have equal length, position k = level index k + 1 ---
  Array<Ref<Button>> levelButtons;
  Array<Ref<GameObject>> levelLocks;  // each with a button; child 0 = loading indicator
  Array<Ref<GameObject>> watchadtounlocklevels;
  Array<Ref<Button>> offroadButtons;
  Array<Ref<GameObject>> offroadLocks;
  Array<Ref<GameObject>> watchadtounlockoffroad;
  Ref<GameObject> noInternetPanel;  // may be missing
  Ref<GameObject> OffroadMode;      // the offroad mode's locked cover
  Ref<Button> OffroadModeBtn;       // may be missing; child 0 = loading indicator
  Ref<Button> OffroadSelect;
  Ref<Button> CityUnlockAllLevels;     // may be missing; child 0 = loading indicator
  Ref<Button> OffroadUnlockAllLevels;  // may be missing; child 0 = loading indicator
  Ref<GameObject> CityUnlockalllevels;
  Ref<GameObject> offroadunlockalllevels;

  // --- state ---
  int selectedIndex = -1;  // lock position of the pending advert unlock
  bool isOffroad = false;  // mode of the pending advert unlock
  bool isRewardedAdShowing = false;  // an advert unlock is pending

  static constexpr double kUnlockWait = 3.0;  // s between the tap and the advert

  // Runs before the menu's second creation step, which may hide the advert marks again.
  void Awake() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  bool AreAllLevelsUnlocked(bool offroad) const;

  // One level position.
  void StartLoading(int index, bool offroad);
  void ExecuteTryUnlock();
  void TryUnlock(int index, bool offroad);
  void OnAdComplete();
  // The offroad mode.
  void ModeUnlockLoading();
  void TryModeUnlock();
  void ModeReward();
  // Every position of a mode.
  void CityAllLevelUnlockLoading();
  void OffroadAllLevelUnlockLoading();
  void TryUnlockAllNormalLevels();
  void TryUnlockAllOffroadLevels();
  void UnlockAllNormalLevels();
  void UnlockAllOffroadLevels();
  // Resets of the loading indicators.
  void ResetLoadingState();
  void ResetModeLoading();
  void ResetUnlockAllLevelsLoading();

 private:
  struct Mode;  // the arrays, keys, switches and texts of one mode
  Mode ModeOf(bool offroad) const;
  void ShowLocks(const Mode& m);
  void UnlockAllLoading(bool offroad);
  void TryUnlockAll(bool offroad);
  void UnlockAll(bool offroad);
  void HideUnlockAllOffer(bool offroad);
  void EndLevelAttempt();
  void EndModeAttempt();
  void EndUnlockAllAttempt();
  void ResetAfterLeavingAdvert(std::string_view warning);
};

}  // namespace truck
