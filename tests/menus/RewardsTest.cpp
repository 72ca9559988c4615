// The seven-day reward calendar in the shipped menu: the first claim, the countdown and the
// wait, advert unlocks ahead of time, the cycle restart, stored values out of range or damaged,
// the stored claim time across locales, and the rewarded button's ready check.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "menus/MenuScenePaths.h"
#include "menus/RewardReadyCheck.h"
#include "menus/SevenDayRewards.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace truck {
namespace {
using A = AdsRemoteCheck;

constexpr DateTime kMorning{2026, 12, 24, 9, 30, 0};
constexpr int kCoins[] = {100, 200, 300, 400, 500, 750, 1000};  // the shipped amounts

class RewardsTest : public testing::MenuTest {
 protected:
  RewardsTest() {
    PrefsStore::SetInt(keys::Privacy, 1);
    clock().SetWallClock(kMorning);
  }

  // Opens the menu and its calendar panel.
  void OpenCalendar(bool facade = false) {
    Open(facade);
    base = PrefsStore::GetInt(keys::TotalCash);  // what the menu's own first-launch grant left
    ASSERT_TRUE(Tap(menuscene::kDailyRewards));
    runtime.Frame();
  }
  int Earned() { return PrefsStore::GetInt(keys::TotalCash) - base; }
  SevenDayRewards& calendar() { return *Obj("RewardCalendar").GetComponent<SevenDayRewards>(); }
  static std::string Day(int d, const std::string& part = "") {
    return menuscene::RewardDay(d + 1) + (part.empty() ? "" : "/" + part);
  }
  std::string Timer() { return TextOf(menuscene::kRewardsTimerLabel); }
  bool Claimable(int d) {
    return Interactable(Day(d)) && !Obj(Day(d, "Lock")).activeSelf() && Obj(Day(d, "Hand")).activeSelf();
  }
  // Taps the day, then the claim button, as a player claims.
  void Claim(int d) {
    ASSERT_TRUE(Tap(Day(d)));
    ASSERT_TRUE(Tap(menuscene::kRewardsClaim));
    runtime.Frame();
  }
  int base = 0;
  void Pass(std::int64_t seconds) {
    clock().AdvanceWallClock(seconds);
    runtime.Frame();
  }
};

TEST_F(RewardsTest, TheFirstDayIsClaimableAtOnceAndTheNextWaitsADayCountingDownFrom235959) {
  OpenCalendar();
  EXPECT_TRUE(Claimable(0));
  EXPECT_EQ(Timer(), "Collect Reward");
  for (int d = 1; d < 7; ++d) EXPECT_TRUE(Obj(Day(d, "Lock")).activeSelf()) << d;

  Claim(0);
  EXPECT_EQ(Earned(), kCoins[0]);
  EXPECT_EQ(TextOf(menuscene::kCoinsAmount), std::to_string(base + kCoins[0]) + "$");
  EXPECT_EQ(PrefsStore::GetInt(keys::CurrentDay), 1);
  EXPECT_EQ(PrefsStore::GetString(keys::LastClaimTime), "2026-12-24T09:30:00");
  EXPECT_TRUE(Obj(Day(0, "Claimed")).activeSelf());
  EXPECT_FALSE(Obj(Day(0, "Hand")).activeSelf());
  EXPECT_EQ(Timer(), "23:59:59");
  EXPECT_TRUE(Active(menuscene::kRewardsClaim2));
  EXPECT_FALSE(Active(menuscene::kRewardsClaim));
  EXPECT_FALSE(Claimable(1));
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Day 1 claimed. Waiting for timer/ad for Day 2"));

  // A claim attempt while the day waits changes nothing.
  calendar().ClaimSelectedReward();
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Claim attempt but current day is not available."));
  EXPECT_EQ(Earned(), kCoins[0]);

  Pass(3600);
  EXPECT_EQ(Timer(), "22:59:59");
  // The wait runs on while the game is closed.
  Reopen();
  ASSERT_TRUE(Tap(menuscene::kDailyRewards));
  Pass(86400 - 3600 - 1);
  EXPECT_EQ(Timer(), "00:00:00");
  EXPECT_FALSE(Claimable(1));
  Pass(1);
  EXPECT_TRUE(Claimable(1));
  EXPECT_EQ(Timer(), "Collect Reward");
  Claim(1);
  EXPECT_EQ(Earned(), kCoins[0] + kCoins[1]);
}

TEST_F(RewardsTest, AClockSetBackShowsTheWholeWaitInTotalHours) {
  OpenCalendar();
  Claim(0);
  Pass(-7200);
  EXPECT_EQ(Timer(), "24:00:00");
  EXPECT_FALSE(Claimable(1));

  struct Case {
    long long seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {86399, "23:59:59"}, {86400, "24:00:00"},
               {90061, "25:01:01"}, {400000, "111:06:40"}};
  for (const Case& c : cases) EXPECT_EQ(SevenDayRewards::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(RewardsTest, AStoredDayOutsideTheCalendarIsClampedAndADamagedClaimTimeCountsAsNoClaim) {
  struct Case {
    int stored;
    int current;
  } days[] = {{9, 6}, {-2, 0}, {3, 3}};
  for (const Case& c : days) {
    SCOPED_TRACE(c.stored);
    PrefsStore::SetInt(keys::CurrentDay, c.stored);
    if (!MainMenu::instance) Open(false); else Reopen();
    EXPECT_EQ(calendar().currentDay, c.current);
    for (int d = 0; d < 7; ++d) EXPECT_EQ(Obj(Day(d, "Claimed")).activeSelf(), d < c.current) << d;
  }

  PrefsStore::SetInt(keys::CurrentDay, 2);
  for (const char* text : {"garbage", "", "24.12.2026 09:30:00", "2026-12-24 09:30:00",
                           "2026-02-30T10:00:00", " 2026-12-24T09:30:00", "2026-12-24T09:30:00Z"}) {
    SCOPED_TRACE(text);
    Log::ClearCapture();
    PrefsStore::SetString(keys::LastClaimTime, text);
    Reopen();
    EXPECT_EQ(calendar().lastClaimTime, DateTime::MinValue());
    EXPECT_TRUE(Log::Contains("[SevenDayRewards] LastClaimTime is not a date-time"));
    ASSERT_TRUE(Tap(menuscene::kDailyRewards));
    runtime.Frame();
    EXPECT_TRUE(Claimable(2));
    ASSERT_TRUE(Tap(menuscene::kRewardsBack));
  }
}

// What a machine set to another language or region does to a program that formats with the
// global locale: commas for decimals, dots between thousands.
struct GermanNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(RewardsTest, TheClaimTimeReadsBackToTheSecondUnderAnotherLocale) {
  const std::locale before;
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  clock().SetWallClock({2026, 3, 7, 23, 59, 58});
  OpenCalendar();
  Claim(0);
  const std::string stored = PrefsStore::GetString(keys::LastClaimTime);
  EXPECT_EQ(stored, "2026-03-07T23:59:58");

  std::locale::global(std::locale(std::locale::classic(), new GermanNumbers));
  // A named locale of the machine as well, when one is installed.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
  Reopen();
  const DateTime read = calendar().lastClaimTime;
  const std::string again = read.ToIsoString();
  std::locale::global(before);
  std::setlocale(LC_ALL, cBefore.c_str());

  EXPECT_EQ(read, (DateTime{2026, 3, 7, 23, 59, 58}));
  EXPECT_EQ(again, stored);
  EXPECT_FALSE(Log::Contains("LastClaimTime is not a date-time"));
}

TEST_F(RewardsTest, OnlyTheExactStoredFormNamesAClaimTime) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"0001-01-01T00:00:00", true}, {"2028-02-29T12:00:00", true},
               {"9999-12-31T23:59:59", true},  {"2027-02-29T12:00:00", false},
               {"0000-01-01T00:00:00", false}, {"2026-13-01T00:00:00", false},
               {"2026-12-24T24:00:00", false}, {"2026-12-24T09:60:00", false},
               {"2026-12-24T09:30:60", false}, {"+026-12-24T09:30:00", false},
               {"2026-12-24t09:30:00", false}, {"2026-12-24T09:30:0", false},
               {"2026-12-24T09:30:00 ", false}, {"２026-12-24T09:30:00", false}};
  for (const Case& c : cases) {
    DateTime t;
    EXPECT_EQ(DateTime::ParseIso(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t.ToIsoString(), c.text);
    }
  }
  EXPECT_EQ(DateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00");
}

TEST_F(RewardsTest, AdvertsOpenTheCurrentDayAtOnceAndLaterDaysAheadButNeverTheFirstOrAClaimedDay) {
  PrefsStore::SetInt(keys::AdUnlockedDay(0), 1);  // never valid: cleared on creation
  OpenCalendar(/*facade=*/true);
  EXPECT_EQ(PrefsStore::GetInt(keys::AdUnlockedDay(0), -1), 0);
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Day 1 is excluded from ad unlock. Clearing any saved unlock."));
  EXPECT_FALSE(Obj(Day(0, "Lock")).activeSelf());  // claimable by time, not by the advert

  calendar().WatchAdToUnlockDay(0);
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Day 1 cannot be unlocked via ad."));
  EXPECT_FALSE(AdvertUp());

  Claim(0);
  Run(2.1);  // the advert buttons wait for a loaded rewarded advert
  ASSERT_TRUE(Interactable(Day(1, "Lock/WatchAd")));

  // The current day: claimable as soon as the advert pays out.
  ASSERT_TRUE(Tap(Day(1, "Lock/WatchAd")));
  ASSERT_TRUE(AdvertUp());
  EXPECT_FALSE(Claimable(1));
  CloseAdvert();
  EXPECT_EQ(PrefsStore::GetInt(keys::AdUnlockedDay(1)), 1);
  EXPECT_TRUE(Claimable(1));
  EXPECT_EQ(Timer(), "Collect Reward");
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Current Day 2 unlocked via ad → claimable now."));

  // A later day: open ahead, its button off until its turn.
  Run(2.1);
  ASSERT_TRUE(Tap(Day(3, "Lock/WatchAd")));
  CloseAdvert();
  EXPECT_FALSE(Obj(Day(3, "Lock")).activeSelf());
  EXPECT_FALSE(Interactable(Day(3)));
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Day 4 pre-unlocked via ad (will auto-become claimable when it becomes current)."));

  Claim(1);
  EXPECT_EQ(Earned(), kCoins[0] + kCoins[1]);
  EXPECT_FALSE(Claimable(2));
  Pass(86400);
  Claim(2);
  // Day 4 was opened ahead: no wait and no second opening of the menu needed.
  EXPECT_TRUE(Claimable(3));
  EXPECT_TRUE(Interactable(menuscene::kRewardsClaim));
  Claim(3);
  EXPECT_EQ(Earned(), kCoins[0] + kCoins[1] + kCoins[2] + kCoins[3]);

  // A claimed day offers no advert and keeps its mark.
  Run(2.1);
  calendar().WatchAdToUnlockDay(2);
  EXPECT_FALSE(AdvertUp());
  EXPECT_TRUE(Obj(Day(2, "Claimed")).activeSelf());
  EXPECT_EQ(PrefsStore::GetInt(keys::AdUnlockedDay(2)), 0);

  // Offline: only the warning.
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  calendar().WatchAdToUnlockDay(5);
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] No internet connection!"));
  EXPECT_FALSE(AdvertUp());
  EXPECT_TRUE(Obj(Day(5, "Lock")).activeSelf());

  // Both daily-reward switches off: nothing happens.
  Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  A::rewarded_ad_dailyrewards = A::interstitial_ad_dailyrewards = false;
  calendar().WatchAdToUnlockDay(5);
  EXPECT_FALSE(AdvertUp());
  EXPECT_EQ(PrefsStore::GetInt(keys::AdUnlockedDay(5)), 0);
}

TEST_F(RewardsTest, TheRestartAfterTheLastDayOpensDayOneClearsEveryHandAndKeepsTheAdvertUnlocks) {
  PrefsStore::SetInt(keys::CurrentDay, 6);
  PrefsStore::SetInt(keys::AdUnlockedDay(3), 1);
  OpenCalendar();
  EXPECT_TRUE(Claimable(6));  // the minimum claim time: no wait
  Claim(6);

  EXPECT_TRUE(Log::Contains("[SevenDayRewards] ♻ Restarting 7-day reward cycle..."));
  EXPECT_EQ(Earned(), kCoins[6]);
  EXPECT_EQ(PrefsStore::GetInt(keys::CurrentDay, -1), 0);
  EXPECT_EQ(PrefsStore::GetString(keys::LastClaimTime), "0001-01-01T00:00:00");
  EXPECT_EQ(PrefsStore::GetInt(keys::AdUnlockedDay(3)), 1);
  EXPECT_TRUE(Claimable(0));
  EXPECT_EQ(Timer(), "Collect Reward");
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    EXPECT_FALSE(Obj(Day(d, "Claimed")).activeSelf());
    EXPECT_EQ(Obj(Day(d, "Hand")).activeSelf(), d == 0);
    if (d > 0) {
      EXPECT_EQ(Obj(Day(d, "Lock")).activeSelf(), d != 3);
    }
  }
  // And the new cycle goes on from day 1.
  Claim(0);
  EXPECT_EQ(PrefsStore::GetInt(keys::CurrentDay), 1);
  EXPECT_EQ(Timer(), "23:59:59");
}

TEST_F(RewardsTest, SelectingAnotherDayThanTheCurrentOneIsIgnored) {
  OpenCalendar();
  calendar().SelectDay(3);
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] SelectDay ignored. dayIndex=3 currentDay=0 interactable=True"));
  EXPECT_FALSE(calendar().isRewardSelected);
  calendar().SelectDay(0);
  EXPECT_TRUE(calendar().isRewardSelected);
  EXPECT_EQ(calendar().selectedDay, 0);
  EXPECT_TRUE(Log::Contains("[SevenDayRewards] Day 1 selected."));
}

// The ready check on a button of its own scene, while the facade's rewarded advert is on screen
// (used up) and until its reload lands.
class ReadyCheckTest : public testing::AdsFacadeTest {};

TEST_F(ReadyCheckTest, TheButtonWaitsInactiveWithItsChildrenHiddenUntilARewardedAdvertIsLoadedCheckingEveryTwoSeconds) {
  Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Build();
  network->SetInteractive(true);
  ASSERT_TRUE(RewardReadyCheck::RewardedReady());
  manager().ShowRewardedAd(0, {}, {});
  RunRealSeconds(0.2);
  ASSERT_FALSE(RewardReadyCheck::RewardedReady());

  Button* button = nullptr;
  LoadBuilt("Check", [&] {
    auto o = GameObject::Create("Watch");
    button = &o->AddComponent<Button>();
    GameObject::Create("Icon", o.get());
    GameObject::Create("Label", o.get());
    o->AddComponent<RewardReadyCheck>();
  });
  runtime.Frame();
  GameObject& watch = button->gameObject();
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(watch.GetChild(0).activeSelf());
  EXPECT_FALSE(watch.GetChild(1).activeSelf());

  RunRealSeconds(1.0);
  ASSERT_TRUE(network->CloseShownAd());  // the manager reloads it
  RunRealSeconds(0.6);
  ASSERT_TRUE(RewardReadyCheck::RewardedReady());
  EXPECT_FALSE(button->interactable);  // the next check is 2 s after the first
  // Real time: a paused game does not hold the check.
  Time::SetTimeScale(0);
  RunRealSeconds(0.5);
  Time::SetTimeScale(1);
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(watch.GetChild(0).activeSelf());
  EXPECT_TRUE(watch.GetChild(1).activeSelf());
}

}  // namespace
}  // namespace truck
