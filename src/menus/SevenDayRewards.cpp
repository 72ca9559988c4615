/*
 * Runs a calendar of daily coin rewards, in which a day opens when the wait since the last claim
 * is over or when an advert has unlocked it. Awake restores the stored progress, then Update
 * refreshes the countdown or the claimable look each frame. A claim pays the coins, restarts the
 * wait and moves currentDay on, going back to the first day after the last. The day, the claim
 * time and the advert unlocks live in the preferences store as well as in the fields, so a change
 * has to reach both.
 */
#include "menus/SevenDayRewards.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "ads/AdsRemoteCheck.h"
#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "menus/MainMenu.h"
#include "menus/MenuUi.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {
constexpr const char* kPrefix = "[SevenDayRewards] ";

void Info(const std::string& text) { Log::Info(kPrefix + text); }
void Warn(const std::string& text) { Log::Warning(kPrefix + text); }
// Days are zero-based in the code and in the stored keys; only the log text counts from one.
std::string DayNumber(int d) { return std::to_string(d + 1); }

void Show(const Ref<Button>& b, bool on) { b->gameObject().SetActive(on); }

// The stored claim time; text that is not a date-time of ours counts as no claim at all, so a
// damaged value never locks the calendar.
DateTime ReadLastClaimTime() {
  // With nothing stored the minimum date is used, which lies so far back that the wait is already
  // over and a new player can claim at once.
  const std::string text =
      PrefsStore::GetString(keys::LastClaimTime, DateTime::MinValue().ToIsoString());
  DateTime t;
  if (DateTime::ParseIso(text, t)) return t;
  Warn("LastClaimTime is not a date-time; counting it as the minimum.");
  return DateTime::MinValue();
}
}  // namespace

void SevenDayRewards::Awake() {
  const int days = DayCount();
  // Sized before InitializeRewards runs, because that method indexes this vector by day.
  adUnlockedDays.assign(days, false);
  for (int d = 0; d < days; ++d) adUnlockedDays[d] = PrefsStore::GetInt(keys::AdUnlockedDay(d)) == 1;
  // The first day opens by the timer alone; WatchAdToUnlockDay and OnAdComplete refuse it too, so
  // this flag stays false from here on.
  if (days > 0 && adUnlockedDays[0]) {
    adUnlockedDays[0] = false;
    PrefsStore::SetInt(keys::AdUnlockedDay(0), 0);
    Info("Day 1 is excluded from ad unlock. Clearing any saved unlock.");
  }
  InitializeRewards();
}

void SevenDayRewards::Update() { UpdateTimer(); }

bool SevenDayRewards::CurrentDayAdUnlocked() const {
  // The range check covers an empty calendar, where currentDay is 0 but there is no flag to read.
  return currentDay >= 0 && currentDay < static_cast<int>(adUnlockedDays.size()) &&
         adUnlockedDays[currentDay];
}

void SevenDayRewards::InitializeRewards() {
  lastClaimTime = ReadLastClaimTime();
  const int days = DayCount();
  // A stored day outside the calendar is pulled to its nearest end: with seven days, 9 becomes 6.
  // The inner max keeps the upper bound at 0 when there are no days, since clamp needs its bounds
  // in order.
  currentDay = std::clamp(PrefsStore::GetInt(keys::CurrentDay, 0), 0, std::max(0, days - 1));
  // Each day is first reset to locked and inert, then adjusted. A current day without an advert
  // unlock stays locked here until UpdateTimer finds its wait over.
  for (int d = 0; d < days; ++d) {
    claimedImages[d]->SetActive(false);
    lockImages[d]->SetActive(true);
    Hand_image[d]->SetActive(false);
    rewardButtons[d]->SetInteractable(false);
    if (d < currentDay) {
      claimedImages[d]->SetActive(true);
      lockImages[d]->SetActive(false);
    } else if (d == currentDay && adUnlockedDays[d]) {
      ShowClaimable(d);
      Info("Day " + DayNumber(d) + " ad-unlocked → claimable now.");
    } else if (d > currentDay && adUnlockedDays[d]) {
      lockImages[d]->SetActive(false);
      Info("Day " + DayNumber(d) + " pre-unlocked by ad.");
    }
  }
  Show(claimButton, true);
  claimButton->SetInteractable(false);
}

// The wall clock is read to the second. A second that has begun counts as partly gone, so the
// countdown shows what a continuous one would: 23:59:59 just after a claim, 00:00:00 in the
// last second. Only a clock set back before the claim (no time gone at all) shows the full wait.
long long SevenDayRewards::RemainingSeconds() const {
  const long long elapsed = Time::Now().TotalSeconds() - lastClaimTime.TotalSeconds();
  const double interval = std::floor(rewardInterval);
  if (elapsed < 0) return static_cast<long long>(interval);
  // With an interval of 86400 s, 0 s elapsed gives 86399 and 86399 s elapsed gives 0. The outer
  // max matters for a fractional interval: at 90.5 s the floor is 90, so after 90 s the sum would
  // be -1 while UpdateTimer still counts the day as waiting.
  return std::max(0LL, static_cast<long long>(std::ceil(interval - static_cast<double>(elapsed))) - 1);
}

std::string SevenDayRewards::FormatRemaining(long long s) {
  // Total hours, not the hours of the day: a full day left reads 24:00:00, not 00:00:00.
  char buf[48];
  // 3661 s reads 01:01:01.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
  return buf;
}

void SevenDayRewards::UpdateTimer() {
  // An advert-unlocked day has no wait, so the countdown must not replace the look ShowClaimable
  // gave it.
  if (currentDay >= DayCount() || CurrentDayAdUnlocked()) return;
  // A selected day keeps its look until ClaimSelectedReward clears the flag; without that reset
  // the next countdown would never appear.
  if (isRewardSelected) return;
  const long long elapsed =
      std::max<long long>(0, Time::Now().TotalSeconds() - lastClaimTime.TotalSeconds());
  if (static_cast<double>(elapsed) >= rewardInterval) {
    ShowClaimable(currentDay);
  } else {
    // While waiting, claim2 stands in for claimButton; ShowClaimable swaps them back.
    Show(claim2, true);
    Show(claimButton, false);
    timerText[0]->SetText(FormatRemaining(RemainingSeconds()));
  }
}

// The current day's claimable look: open, its button and hand on, the live claim button.
void SevenDayRewards::ShowClaimable(int d) {
  lockImages[d]->SetActive(false);
  rewardButtons[d]->SetInteractable(true);
  Hand_image[d]->SetActive(true);
  Show(claim2, false);
  Show(claimButton, true);
  claimButton->SetInteractable(true);
  timerText[0]->SetText(kCollectText);
}

void SevenDayRewards::SelectDay(int dayIndex) {
  // The range is checked before the button is read, so an empty calendar only logs the ignored
  // click.
  const bool interactable = currentDay >= 0 && currentDay < DayCount() &&
                            rewardButtons[currentDay]->IsInteractable();
  if (dayIndex == currentDay && interactable) {
    selectedDay = dayIndex;
    isRewardSelected = true;
    Show(claimButton, true);
    claimButton->SetInteractable(true);
    Info("Day " + DayNumber(dayIndex) + " selected.");
    return;
  }
  Info("SelectDay ignored. dayIndex=" + std::to_string(dayIndex) +
       " currentDay=" + std::to_string(currentDay) +
       " interactable=" + (interactable ? "True" : "False"));
}

void SevenDayRewards::ClaimSelectedReward() {
  // The current day's button is the gate: it is interactable only while the day can be claimed,
  // and CollectReward switches it off, so a second click cannot pay twice. The claim goes by
  // currentDay and needs no earlier SelectDay.
  if (currentDay < 0 || currentDay >= DayCount() || !rewardButtons[currentDay]->IsInteractable()) {
    Warn("Claim attempt but current day is not available.");
    return;
  }
  CollectReward(currentDay);
  claimButton->SetInteractable(false);
  Show(claimButton, false);
  isRewardSelected = false;
  // CollectReward has already moved currentDay on, so the claimed day is the one before it. After
  // a restart currentDay is 0 and this is skipped, which leaves the first day's hand showing; the
  // next UpdateTimer brings its claim button back.
  if (currentDay - 1 >= 0 && currentDay - 1 < Hand_image.Length())
    Hand_image[currentDay - 1]->SetActive(false);
  Show(claim2, true);
  // A day unlocked ahead needs no wait the moment it becomes current, not only from the next
  // opening of the menu.
  if (currentDay > 0 && CurrentDayAdUnlocked()) {
    ShowClaimable(currentDay);
    Info("Day " + DayNumber(currentDay) + " ad-unlocked → claimable now.");
  }
}

void SevenDayRewards::CollectReward(int d) {
  PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(PrefsStore::GetInt(keys::TotalCash, 0), coinRewards[d]));
  PrefsStore::Save();
  // Comes after the new balance is stored, because UpdateTotalScore reads it back from the store
  // for the label.
  UpdateTotalScore(coinRewards[d]);

  // The next day's wait starts from the moment of this claim.
  lastClaimTime = Time::Now();
  PrefsStore::SetString(keys::LastClaimTime, lastClaimTime.ToIsoString());
  claimedImages[d]->SetActive(true);
  lockImages[d]->SetActive(false);
  rewardButtons[d]->SetInteractable(false);

  currentDay += 1;
  PrefsStore::SetInt(keys::CurrentDay, currentDay);
  // In a seven-day calendar, claiming index 6 makes currentDay 7, which is past the end and starts
  // the new cycle.
  if (currentDay < DayCount()) {
    Info("Day " + DayNumber(d) + " claimed. Waiting for timer/ad for Day " + DayNumber(currentDay));
  } else {
    Info("♻ Restarting 7-day reward cycle...");
    currentDay = 0;
    PrefsStore::SetInt(keys::CurrentDay, 0);
    for (int day = 0; day < DayCount(); ++day) ShowDayAtRestart(day);
    // The minimum date replaces the claim time just stored, so the new cycle's first day opens
    // without a wait.
    lastClaimTime = DateTime::MinValue();
    PrefsStore::SetString(keys::LastClaimTime, lastClaimTime.ToIsoString());
    ShowClaimable(0);
  }
  PrefsStore::Save();
}

// A new cycle: nothing claimed and no hand left over from the last day; the advert unlocks
// carry over, so those days keep their open look.
void SevenDayRewards::ShowDayAtRestart(int d) {
  claimedImages[d]->SetActive(false);
  Hand_image[d]->SetActive(false);
  lockImages[d]->SetActive(!adUnlockedDays[d]);
  rewardButtons[d]->SetInteractable(false);
}

void SevenDayRewards::UpdateTotalScore(int bonus) {
  const int balance = PrefsStore::GetInt(keys::TotalCash, 0);
  // The label is optional, but the log line is written either way. The bonus appears only in the
  // log and is not added here.
  if (MainMenu* m = main.get(); m && m->Totalcoins) m->Totalcoins->SetText(std::to_string(balance) + "$");
  Info("+" + std::to_string(bonus) + " coins. Totalcash=" + std::to_string(balance));
}

void SevenDayRewards::WatchAdToUnlockDay(int dayIndex) {
  if (dayIndex == 0) {
    Info("Day 1 cannot be unlocked via ad.");
    return;
  }
  if (dayIndex < 0 || dayIndex >= DayCount()) {
    Warn("No Day " + DayNumber(dayIndex) + " to unlock.");
    return;
  }
  // A claimed day is done: an advert would only take its claimed mark away.
  if (dayIndex < currentDay) {
    Info("Day " + DayNumber(dayIndex) + " is already claimed.");
    return;
  }
  Info("Trying to unlock Day " + DayNumber(dayIndex) + " via Ad...");
  if (!Device::IsInternetReachable()) {
    Warn("No internet connection!");
    return;
  }
  AdsController* facade = menu_ui::Facade();
  if (!facade) return;
  if (AdsRemoteCheck::CanShowRewardedDailyRewards()) {
    std::weak_ptr<SevenDayRewards> weak =
        std::static_pointer_cast<SevenDayRewards>(shared_from_this());
    // The unlock waits for the facade's callback. The weak pointer lets the menu be left
    // meanwhile, in which case the callback does nothing.
    facade->ShowRewardedAd_Admob(0, [weak, dayIndex] {
      if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnAdComplete(dayIndex);
    });
  } else if (AdsRemoteCheck::CanShowInterstitialDailyRewards()) {
    // The interstitial is given no callback, so the unlock follows directly after the call.
    facade->ShowInterstitialAd_Admob(0);
    OnAdComplete(dayIndex);
  }
}

void SevenDayRewards::OnAdComplete(int d) {
  // The day may have been claimed while the advert played.
  if (d <= 0 || d >= DayCount() || d < currentDay) return;
  // The flag is set and saved before the display changes, so the unlock holds for later openings
  // of the menu. For a future day, ClaimSelectedReward reads it once that day becomes current.
  adUnlockedDays[d] = true;
  PrefsStore::SetInt(keys::AdUnlockedDay(d), 1);
  PrefsStore::Save();
  lockImages[d]->SetActive(false);
  claimedImages[d]->SetActive(false);
  Hand_image[d]->SetActive(true);
  if (d == currentDay) {
    ShowClaimable(d);
    Info("Current Day " + DayNumber(d) + " unlocked via ad → claimable now.");
  } else {
    // Days are claimed in order, so a day unlocked ahead loses its lock and shows its hand, but
    // its button stays inert until its turn.
    rewardButtons[d]->SetInteractable(false);
    Info("Day " + DayNumber(d) + " pre-unlocked via ad (will auto-become claimable when it becomes current).");
  }
}

// The fields and operations are registered under these names. currentDay is among them, but
// InitializeRewards overwrites it with the stored day.
TRUCK_REGISTER_COMPONENT(SevenDayRewards, [](auto& c) {
  c.Field("main", &SevenDayRewards::main);
  c.Field("rewardButtons", &SevenDayRewards::rewardButtons);
  c.Field("lockImages", &SevenDayRewards::lockImages);
  c.Field("claimedImages", &SevenDayRewards::claimedImages);
  c.Field("Hand_image", &SevenDayRewards::Hand_image);
  c.Field("timerText", &SevenDayRewards::timerText);
  c.Field("claimButton", &SevenDayRewards::claimButton);
  c.Field("claim2", &SevenDayRewards::claim2);
  c.Field("coinRewards", &SevenDayRewards::coinRewards);
  c.Field("rewardInterval", &SevenDayRewards::rewardInterval);
  c.Field("currentDay", &SevenDayRewards::currentDay);
  c.Field("selectedDay", &SevenDayRewards::selectedDay);
  c.Field("isRewardSelected", &SevenDayRewards::isRewardSelected);

  c.Op("SelectDay", &SevenDayRewards::SelectDay);
  c.Op("ClaimSelectedReward", &SevenDayRewards::ClaimSelectedReward);
  c.Op("WatchAdToUnlockDay", &SevenDayRewards::WatchAdToUnlockDay);
});

}  // namespace truck
