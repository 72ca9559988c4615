// The garage's trucks: ownership, browsing, buying, the advert unlock, selection and the exit
// prompt, in a small garage scene.
#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "level/LevelSetup.h"
#include "platform/Animation.h"
#include "platform/Log.h"

namespace truck {
namespace {
using testing::GarageTest;

TEST_F(GarageTest, AFreshInstallationGetsTheGrantAndShowsTheFreeTruckOwnedButNotSelected) {
  Open();
  // Nothing is stored beforehand, so this counts as the first launch and the garage grants 5000
  // coins. Tests that need another balance store FirstTimeLaunch as 1 to hold the grant back.
  EXPECT_EQ(Balance(), 5000);
  EXPECT_EQ(TextOf("UI/Coins"), "5000");
  EXPECT_TRUE(Active("Show/T0"));
  EXPECT_FALSE(Active("Show/T1"));
  // Owned and selected are separate states: the free truck is owned from the start, but reads
  // SELECTED only after the player selects it.
  EXPECT_EQ(TextOf("UI/Price"), "OWNED");
  EXPECT_TRUE(Active("UI/Select"));
  EXPECT_EQ(Label("UI/Select"), "SELECT");
  EXPECT_FALSE(Active("UI/Buy"));
  EXPECT_FALSE(Active("UI/WatchAd"));
  EXPECT_FALSE(Active("UI/Lock"));
  EXPECT_FALSE(Obj("UI/Prev").GetComponent<Button>()->interactable);
  EXPECT_TRUE(Obj("UI/Next").GetComponent<Button>()->interactable);
  EXPECT_TRUE(Active("UI/Custom0")) << "an owned truck offers its customisation";
}

TEST_F(GarageTest, BrowsingClampsAtBothEndsAndEachTruckDropsIntoItsPlace) {
  Open();
  EXPECT_FALSE(Tap("UI/Prev")) << "disabled on the first truck";
  // Calling the method directly goes past the disabled button, so this checks the clamp in
  // ChangeTruck() itself.
  garage().ChangeTruck(-1);
  EXPECT_EQ(GarageManager::currentTruckIndex, 0);
  ASSERT_TRUE(Tap("UI/Next"));
  EXPECT_EQ(GarageManager::currentTruckIndex, 1);
  // No frame has run since the tap, so the truck is still at its starting height of 5; by 0.6
  // seconds later it must have landed at 0.
  EXPECT_NEAR(Obj("Show/T1").transform().position().y, 5.0f, 1e-4) << "starts the drop height up";
  EXPECT_EQ(TextOf("UI/Price"), "1000");
  EXPECT_EQ(Label("UI/Buy"), "BUY - 1000");
  EXPECT_TRUE(Active("UI/Lock"));
  EXPECT_FALSE(Active("UI/Select"));
  EXPECT_FALSE(Active("UI/Custom1")) << "no customisation for a truck not owned";
  RunUntilTime(runtime.time().time + 0.6);
  EXPECT_NEAR(Obj("Show/T1").transform().position().y, 0.0f, 1e-4);
  // Two steps from truck 1: the first reaches truck 2, the last one, and the second is clamped
  // there.
  garage().ChangeTruck(1);
  garage().ChangeTruck(1);
  EXPECT_EQ(GarageManager::currentTruckIndex, 2);
  EXPECT_FALSE(Obj("UI/Next").GetComponent<Button>()->interactable);
  EXPECT_TRUE(Obj("UI/Prev").GetComponent<Button>()->interactable);
}

TEST_F(GarageTest, BuyingNeedsThePriceChargesItOnceAndDoesNotSelect) {
  struct Case {
    int balance;
    bool bought;
    int after;
  };
  // The cases sit on either side of the price of 1000: a balance equal to the price buys and
  // leaves 0, one coin less is refused and left untouched.
  for (const Case c : {Case{1000, true, 0}, Case{999, false, 999}}) {
    SCOPED_TRACE(c.balance);
    PrefsStore::SetInt(keys::TotalCash, c.balance);
    // Marks the first launch as past; otherwise the grant would replace the balance under test.
    PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
    // The first pass buys truck 1, so ownership has to be cleared before the second pass can try
    // again.
    PrefsStore::SetInt(keys::TruckPurchased(1), 0);
    // The static index is set before the scene loads, so the garage opens on truck 1 without
    // browsing.
    GarageManager::currentTruckIndex = 1;
    Open();
    Log::ClearCapture();
    ASSERT_TRUE(Tap("UI/Buy"));
    EXPECT_EQ(Balance(), c.after);
    EXPECT_EQ(PrefsStore::GetInt(keys::TruckPurchased(1)), c.bought ? 1 : 0);
    EXPECT_EQ(Active("UI/Success"), c.bought);
    EXPECT_EQ(Active("UI/NotEnough"), !c.bought);
    // Checks that the key is absent, not just its value, because a stored selection of 0 would be
    // a real choice.
    EXPECT_FALSE(PrefsStore::HasKey(keys::SelectedTruck));
    if (c.bought) {
      EXPECT_EQ(TextOf("UI/Price"), "OWNED");
      EXPECT_TRUE(Active("UI/Custom1"));
      // A second buy event for the same truck (two taps in a frame) charges nothing.
      PrefsStore::SetInt(keys::TotalCash, 700);
      garage().BuyCurrentTruck();
      EXPECT_EQ(Balance(), 700);
    } else {
      EXPECT_TRUE(Log::Contains("Not enough coins to purchase truck 1. Needed: 1000, Have: 999"));
    }
    // Either message closes by itself within 2.1 seconds.
    RunUntilTime(runtime.time().time + 2.1);
    EXPECT_FALSE(Active("UI/Success"));
    EXPECT_FALSE(Active("UI/NotEnough"));
  }
}

TEST_F(GarageTest, TheNotEnoughCoinsLineTellsTheBalanceAtTheTimeOfTheAttempt) {
  PrefsStore::SetInt(keys::TotalCash, 5000);
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  GarageManager::currentTruckIndex = 2;
  Open();
  PrefsStore::SetInt(keys::TotalCash, 40);  // spent elsewhere since the garage opened
  // The log must quote 40 and not the 5000 present at opening, so the price check has to read the
  // store at the moment of the attempt.
  garage().BuyCurrentTruck();
  EXPECT_TRUE(Log::Contains("Needed: 2500, Have: 40"));
}

TEST_F(GarageTest, TheAdvertRewardUnlocksTheTruckOnShowAndSelectingStoresIt) {
  Open();
  garage().ChangeTruck(1);
  garage().UnlockTruckWithAd();  // the reward callback
  EXPECT_EQ(PrefsStore::GetInt(keys::TruckPurchased(1)), 1);
  // An unlock by advert costs no coins: the 5000 granted at first launch are still there.
  EXPECT_EQ(Balance(), 5000);
  EXPECT_EQ(TextOf("UI/Price"), "OWNED");
  ASSERT_TRUE(Tap("UI/Select"));
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedTruck), 1);
  EXPECT_EQ(TextOf("UI/Price"), "SELECTED");
  EXPECT_EQ(Label("UI/Select"), "SELECTED");

  Device::SetInternetReachability(NetworkReachability::NotReachable);
  // Moves on to truck 2, which is still locked, so the advert button is offered. Offline, the tap
  // shows the no-internet panel and unlocks nothing.
  garage().ChangeTruck(1);
  ASSERT_TRUE(Tap("UI/WatchAd"));
  EXPECT_TRUE(Active("UI/NoInternet"));
  EXPECT_EQ(PrefsStore::GetInt(keys::TruckPurchased(2)), 0);
}

TEST_F(GarageTest, TheExitPromptBuysAndSelectsOrCancelsBackToTheEarlierSelection) {
  Open();
  // Storing truck 0 as the selection first gives the prompt an earlier choice to differ from.
  garage().SelectCurrentTruck();  // truck 0
  garage().ChangeTruck(1);
  garage().OnExitCheckTruckPurchase();
  EXPECT_TRUE(Active("UI/Confirm"));
  EXPECT_EQ(TextOf("UI/Confirm/Text"),
            "UnApplied Changed!! Do You Want to Buy this truck for 1000 Cash Or Want To Cancel?");
  // Takes 1000 from the 5000 and, unlike the plain buy button, also selects the truck. The
  // purchase is then no longer pending, so the repeated answer below charges nothing.
  garage().ApplyPurchase();
  EXPECT_EQ(Balance(), 4000);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedTruck), 1) << "buying from the prompt selects";
  EXPECT_FALSE(Active("UI/Confirm"));
  garage().ApplyPurchase();  // a repeated answer
  EXPECT_EQ(Balance(), 4000);

  garage().ChangeTruck(1);
  garage().OnExitCheckTruckPurchase();
  // The cancel goes back to truck 1, selected through the prompt above, and not to truck 0 from
  // the start of the test.
  garage().RevertPurchase();
  EXPECT_EQ(GarageManager::currentTruckIndex, 1);
  EXPECT_TRUE(Active("Show/T1"));
  EXPECT_FALSE(Active("UI/Confirm"));
  EXPECT_EQ(Balance(), 4000);
}

TEST_F(GarageTest, CancellingThePromptWithNoSelectionLeavesIndexMinusOneAndTheLevelDrivesTruckZero) {
  Open();
  garage().ChangeTruck(1);
  garage().OnExitCheckTruckPurchase();
  garage().RevertPurchase();
  // With no selection to return to, the cancel puts -1 in both the static index and the store.
  // That is no valid truck, so the display keeps the model it had and the error is logged.
  EXPECT_EQ(GarageManager::currentTruckIndex, -1);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedTruck), -1);
  EXPECT_TRUE(Active("Show/T1")) << "the display stays on the truck shown before";
  EXPECT_TRUE(Log::Contains("Invalid truck index: -1"));

  // A level started now (the garage left by another way) drives truck 0 with a warning.
  Log::ClearCapture();
  // Of the 3 trucks none matches -1, so the level falls back to truck 0. The static index is
  // corrected too, which later code that reads it depends on.
  EXPECT_EQ(level::DrivenTruck(3, "GamePlay"), 0);
  EXPECT_EQ(GarageManager::currentTruckIndex, 0);
  bool warned = false;
  for (const auto& line : Log::Captured()) warned |= line.level == LogLevel::Warning;
  EXPECT_TRUE(warned);

  // DrivenTruck() has just repaired the index, so -1 is put back by hand to test the garage's own
  // recovery on exit.
  GarageManager::currentTruckIndex = -1;
  Log::ClearCapture();
  garage().OnExitCheckTruckPurchase();
  EXPECT_TRUE(Log::Contains("currentTruckIndex was -1, resetting to 0"));
  EXPECT_EQ(GarageManager::currentTruckIndex, 0);
  EXPECT_TRUE(Active("UI/Main")) << "truck 0 is free: the garage is left";
  EXPECT_FALSE(Active("UI/Trucks"));
}

TEST_F(GarageTest, StoredValuesTheGameNeverWritesOwnNothingAndASelectionPastTheCatalogueFallsBack) {
  // Ownership means a stored integer of exactly 1. The values 2 and -1 do not count, nor does the
  // text "1" used for the colour below.
  PrefsStore::SetInt(keys::TruckPurchased(1), 2);
  PrefsStore::SetInt(keys::TruckPurchased(2), -1);
  PrefsStore::SetString(keys::ColorPurchased(0, 2), "1");
  // The catalogue has trucks 0 to 2, so 7 must be rejected before it is used as an index.
  PrefsStore::SetInt(keys::SelectedTruck, 7);
  Open();
  EXPECT_FALSE(garage().TruckOwned(1));
  EXPECT_FALSE(garage().TruckOwned(2));
  EXPECT_FALSE(garage().IsPurchased("Color", 0, 2));
  EXPECT_EQ(garage().selectedTruckIndex, 0) << "the first owned truck stands in";
  EXPECT_TRUE(Log::Contains("stored selected truck 7 is outside the catalogue"));
  EXPECT_EQ(TextOf("UI/Price"), "SELECTED");
  garage().ChangeTruck(1);
  // Truck 1 is not owned, so the exit prompts; cancelling must return to the fallback selection 0
  // and not to the stored 7.
  garage().OnExitCheckTruckPurchase();
  garage().RevertPurchase();
  EXPECT_EQ(GarageManager::currentTruckIndex, 0) << "the cancel returns inside the catalogue";
}

TEST_F(GarageTest, ThePromptsAnswersWithNothingPendingChangeNothing) {
  Open();
  garage().ApplyPurchase();
  garage().RevertPurchase();
  EXPECT_EQ(Balance(), 5000);
  // With nothing pending the truck and item indices would be -1, so a purchase carried out anyway
  // could leave a key built from them.
  EXPECT_FALSE(PrefsStore::HasKey(keys::TexturePurchased(-1, -1)));
  EXPECT_EQ(GarageManager::currentTruckIndex, 0);
}

}  // namespace
}  // namespace truck
