/*
 * Checks the player's balance, a single stored integer, together with the texts that show it and
 * the grant on first launch. The tests write the balance to PrefsStore, let a CashManager in a
 * small scene or the first-launch routine act on it, and read the same key back. AddCash and
 * SpendCash change the store alone. The texts catch up on a poll every half second, so game time
 * has to run before they show a new value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneText.h"
#include "TestRuntime.h"
#include "core/CashManager.h"
#include "core/FirstLaunch.h"
#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"
#include "platform/UI.h"

namespace truck {
namespace {

// Two coin texts and a missing entry between them.
constexpr const char* kCoinScene = R"({"objects": [
  {"name": "Coins", "components": [{"Text": {"text": "?"}}]},
  {"name": "Panel", "children": [{"name": "Coins", "components": [{"Text": {"text": "?"}}]}]},
  {"name": "Cash", "components": [{"CashManager": {"cashTexts": ["Coins", null, "Panel/Coins"]}}]}
]})";

class CashManagerTest : public testing::RuntimeTest {
 protected:
  void LoadCoins() {
    testing::AddSceneText(runtime, "Coins", kCoinScene);
    ASSERT_TRUE(runtime.LoadNow("Coins"));
  }
  std::vector<std::string> Shown() {
    return {runtime.Find("Coins")->GetComponent<Text>()->text,
            runtime.Find("Panel/Coins")->GetComponent<Text>()->text};
  }
  CashManager& Cash() { return *runtime.Find("Cash")->GetComponent<CashManager>(); }
  int Balance() { return PrefsStore::GetInt(keys::TotalCash, 0); }
};

// The texts show the balance on creation and follow a change made elsewhere within one poll,
// skipping the missing entry.
TEST_F(CashManagerTest, TextsFollowTheStoredBalance) {
  // Stored before the scene loads, because the texts take their first value on creation.
  PrefsStore::SetInt(keys::TotalCash, 700);
  LoadCoins();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"700", "700"}));

  PrefsStore::SetInt(keys::TotalCash, 12345);  // a purchase elsewhere writes the store itself
  // Just short of the poll at 0.5 s the old value must still show; the sample at 0.51 lies just
  // behind it.
  RunUntilTime(0.45);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"700", "700"}));
  RunUntilTime(0.51);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"12345", "12345"}));
  EXPECT_EQ(Cash().lastCashValue, 12345);

  PrefsStore::SetInt(keys::TotalCash, -40);
  RunUntilTime(1.01);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"-40", "-40"}));

  // An unchanged balance leaves texts alone, even ones something else rewrote.
  runtime.Find("Coins")->GetComponent<Text>()->SetText("x");
  // Two more polls pass, at about 1.5 and 2 s, with the balance still at -40. A poll that wrote
  // the texts regardless would replace the x.
  RunUntilTime(2.01);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "-40"}));
}

TEST_F(CashManagerTest, AddAndSpend) {
  struct Case {
    const char* what;
    int balance;
    bool spend;
    int amount;
    // Read only in the spending rows, since AddCash gives no answer to compare.
    bool paid;  // SpendCash's answer
    int after;
  };
  const std::vector<Case> cases = {
      {"add", 100, false, 50, true, 150},
      {"add nothing", 100, false, 0, true, 100},
      {"add a negative amount", 100, false, -30, true, 100},
      {"spend part", 100, true, 40, true, 60},
      {"spend all", 100, true, 100, true, 0},
      {"spend one more than there is", 100, true, 101, false, 100},
      {"spend from nothing", 0, true, 1, false, 0},
      {"spend a negative amount", 100, true, -25, true, 125},
  };
  LoadCoins();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The balance is set afresh for each row, so rows do not depend on their order. The amounts
    // are not treated alike: adding -30 to 100 is ignored, while spending -25 is accepted and
    // gives 125.
    PrefsStore::SetInt(keys::TotalCash, c.balance);
    if (c.spend) {
      EXPECT_EQ(Cash().SpendCash(c.amount), c.paid);
    } else {
      Cash().AddCash(c.amount);
    }
    EXPECT_EQ(Balance(), c.after);
  }
  // No frame has run since the scene loaded with nothing stored, so the texts still show 0
  // although the last row left 125.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"})) << "only the poll touches the texts";
}

TEST_F(CashManagerTest, FirstLaunchGrantsOnceAndOnlyWhenNoBalanceIsStored) {
  EXPECT_EQ(Balance(), 0) << "a fresh installation";
  RunFirstLaunchInitialisation();
  EXPECT_EQ(Balance(), 5000);
  EXPECT_EQ(PrefsStore::GetInt(keys::FirstTimeLaunch), 1);
  // A balance other than the grant, so that a second grant would be visible whether it added 5000
  // or replaced the 20.
  PrefsStore::SetInt(keys::TotalCash, 20);
  RunFirstLaunchInitialisation();
  EXPECT_EQ(Balance(), 20) << "granted once";
}

TEST_F(CashManagerTest, FirstLaunchKeepsABalanceRestoredWithoutTheMark) {
  // A balance without the launch mark: the grant must look at the stored balance as well, or the
  // 300 would become 5000.
  PrefsStore::SetInt(keys::TotalCash, 300);
  RunFirstLaunchInitialisation();
  EXPECT_EQ(Balance(), 300);
  EXPECT_EQ(PrefsStore::GetInt(keys::FirstTimeLaunch), 1) << "the mark is still recorded";
}

}  // namespace
}  // namespace truck
