#pragma once
// The menu's reward calendar: one day after another, each paying its coins, the next one
// claimable a fixed interval after the last claim (a countdown shows the wait). A day other
// than the first can be unlocked ahead for an advert; after the last day the calendar starts
// over at day 1, claimable at once.
//
// "LastClaimTime" is stored as ISO 8601 local time to the second ("2026-12-24T09:30:00"), one
// form in every language and region of the machine; "0001-01-01T00:00:00", the minimum, means
// no wait applies.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace truck {

class MainMenu;

class SevenDayRewards : public Component {
 public:
  // --- scene data; every per-day array has one entry per day button, index d = day - 1 ---
  Ref<MainMenu> main;  // may be missing: its coin text then stays as it is
  Array<Ref<Button>> rewardButtons;
  Array<Ref<GameObject>> lockImages;
  Array<Ref<GameObject>> claimedImages;
  Array<Ref<GameObject>> Hand_image;
  Array<Ref<Text>> timerText;  // entry 0 shows the countdown or "Collect Reward"
  Ref<Button> claimButton;
  Ref<Button> claim2;  // the inactive-looking stand-in shown while the day waits
  Array<int> coinRewards;
  float rewardInterval = 86400;  // s from a claim until the next day is claimable

  // --- state ---
  DateTime lastClaimTime;
  int currentDay = 0;   // next day to claim, 0 .. D - 1
  int selectedDay = -1;
  bool isRewardSelected = false;
  std::vector<bool> adUnlockedDays;

  static constexpr const char* kCollectText = "Collect Reward";

  void Awake() override;
  void Update() override;

  // --- bound to buttons ---
  void SelectDay(int dayIndex);
  void ClaimSelectedReward();
  void WatchAdToUnlockDay(int dayIndex);

  // --- internal, public for the advert callback and scripts ---
  void InitializeRewards();
  void UpdateTimer();
  void CollectReward(int dayIndex);
  void UpdateTotalScore(int bonus);
  void OnAdComplete(int dayIndex);

  int DayCount() const { return rewardButtons.Length(); }
  // The countdown text for `remainingSeconds` of wait: total hours, minutes, seconds.
  static std::string FormatRemaining(long long remainingSeconds);

 private:
  bool CurrentDayAdUnlocked() const;
  void ShowClaimable(int d);
  void ShowDayAtRestart(int d);
  long long RemainingSeconds() const;
};

}  // namespace truck
