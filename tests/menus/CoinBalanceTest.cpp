// Every coin balance the menu shows follows the stored balance within half a second of each
// kind of spend and grant, and the free-coins grant flies coins to the balance.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "level/CoinFlyEffect.h"
#include "menus/CompanionManager.h"
#include "menus/GarageManager.h"
#include "menus/MenuFixture.h"
#include "menus/SevenDayRewards.h"

namespace truck {
namespace {

using namespace menuscene;

// Each move goes through the same calls the menu's managers offer, then the texts listed in
// kBalanceTexts are compared with the stored TotalCash. Stale gathers the differences into one
// string, so an empty string means that the texts agree. The second test leaves the numbers aside
// and watches the child objects of the coin flight appear and go.
class CoinBalanceTest : public testing::MenuTest {
 protected:
  GarageManager& garage() { return *Obj("Garage").GetComponent<GarageManager>(); }
  CompanionManager& companions() { return *Obj("Companions").GetComponent<CompanionManager>(); }
  SevenDayRewards& rewards() { return *Obj("RewardCalendar").GetComponent<SevenDayRewards>(); }
  // The balance texts that do not read the stored balance.
  std::string Stale() {
    // The comparison is between strings, so a balance of 100000 has to be shown as plain digits
    // without separators.
    const std::string stored = std::to_string(PrefsStore::GetInt(keys::TotalCash, 0));
    std::string out;
    for (const char* path : kBalanceTexts)
      if (TextOf(path) != stored) out += std::string(path) + " shows " + TextOf(path) + "; ";
    return out;
  }
};

TEST_F(CoinBalanceTest, EveryBalanceFollowsEachSpendAndGrantWithinHalfASecond) {
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::Privacy, 1);
  // The moves share this one balance, so it has to cover the paint, texture, truck and companion
  // together; a refused purchase would fail the check for a changed balance.
  PrefsStore::SetInt(keys::TotalCash, 100000);
  Open();
  // Agreement before the first move lets a later mismatch be put down to the move named in the
  // trace.
  ASSERT_EQ(Stale(), "");
  // The order matters: paint and texture are bought for truck 0 while it is on show, and only then
  // does the truck move step to truck 1.
  const struct {
    const char* what;
    std::function<void()> act;
  } moves[] = {
      {"paint", [&] { garage().PreviewColor(0, 2); garage().TryBuyCustomization(0); }},
      {"texture", [&] { garage().PreviewTexture(0, 1); garage().TryBuyCustomization(0); }},
      {"truck", [&] { garage().ChangeTruck(1); garage().BuyCurrentTruck(); }},
      {"companion", [&] { companions().ChangeCompanion(1); companions().BuyCurrentCompanion(); }},
      {"free coins", [&] { menu().OnRewardedAdCoinsComplete(); }},
      {"daily reward", [&] { rewards().SelectDay(0); rewards().ClaimSelectedReward(); }},
  };
  int before = PrefsStore::GetInt(keys::TotalCash, 0);
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    m.act();
    const int after = PrefsStore::GetInt(keys::TotalCash, 0);
    // Without this check a move that did nothing would pass, since the texts would still match an
    // unchanged balance.
    EXPECT_NE(after, before) << "the move changed no balance";
    before = after;
    Run(0.5);
    EXPECT_EQ(Stale(), "");
  }
}

TEST_F(CoinBalanceTest, TheFreeCoinsGrantFliesCoinsToTheMenusBalance) {
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::Privacy, 1);
  Open();
  CoinFlyEffect* fly = CoinFlyEffect::Instance.get();
  ASSERT_NE(fly, nullptr) << "the menu has a coin flight";
  const Vec3 target = fly->coinTarget->transform().position();
  // Start and target must lie more than one unit apart, or there would be no real distance for the
  // coins to cover.
  ASSERT_GT((target - fly->coinStartPos->transform().position()).Length(), 1.0f);
  // The effect may have children of its own, so flying coins are counted as the surplus over this
  // number.
  const std::size_t idle = fly->gameObject().children().size();
  menu().OnRewardedAdCoinsComplete();
  Run(0.3);
  EXPECT_GT(fly->gameObject().children().size(), idle) << "coins are flying";
  // Together with the 0.3 seconds already run, this goes more than a second past moveTime before
  // the count must be back at its idle value.
  Run(fly->moveTime + 1);
  EXPECT_EQ(fly->gameObject().children().size(), idle) << "every coin arrived and went";
}

}  // namespace
}  // namespace truck
