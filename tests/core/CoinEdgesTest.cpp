// Coins are 32-bit in the store: a credit stops at the top instead of wrapping, a purchase never
// takes the balance below 0, and the campaign's report says so when the books and the store part.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunBinary.h"
#include "TestRuntime.h"
#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {

class CoinEdges : public testing::RuntimeTest {};

TEST_F(CoinEdges, CreditsSaturateAndPurchasesNeverGoBelowZero) {
  const struct {
    int stored;
    int afterCredit;     // of 500 coins
    bool bought;         // a purchase of 500
    int afterPurchase;
  } cases[] = {
      {0, 500, false, 0},
      {1, 501, false, 1},
      {2147483147, INT_MAX, true, 2147482647},
      {INT_MAX, INT_MAX, true, 2147483147},
      {-2147483149, 500, false, -2147483149},  // what a wrapped balance left in a store
  };
  LoadBuilt("S", [] { GameObject::Create("Cash")->AddComponent<CashManager>(); });
  CashManager& cash = *runtime.Find("Cash")->GetComponent<CashManager>();
  for (const auto& c : cases) {
    PrefsStore::SetInt(keys::TotalCash, c.stored);
    cash.AddCash(500);
    EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), c.afterCredit) << c.stored;
    PrefsStore::SetInt(keys::TotalCash, c.stored);
    EXPECT_EQ(cash.SpendCash(500), c.bought) << c.stored;
    EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), c.afterPurchase) << c.stored;
    // A refund (a negative price) saturates too.
    EXPECT_EQ(CashManager::Moved(c.stored, -static_cast<long long>(INT_MIN)), INT_MAX) << c.stored;
    EXPECT_EQ(CashManager::Moved(c.stored, -3000000000LL), 0) << c.stored;
  }
}

// The campaign played from the top of the range: every payment stops at the top, the books
// match the store and no stored value wraps.
TEST(CoinEdgesCampaign, ACampaignOnAFullPurseKeepsItsBooksAndTheStoreInStep) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("coin-edges-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto script = dir.string() + ".txt";
  { std::ofstream(script) << "set-key totalcash int 2147483647\nquit\n"; }
  std::string out;
  ASSERT_EQ(testing::RunBinary("--headless --log-level error --data-dir " + dir.string() + " --script " + script, &out), 0) << out;
  const int code = testing::RunBinary("--headless --autoplay campaign --log-level error --set "
                                      "boot.probe_url=http://127.0.0.1:9/ --data-dir " + dir.string(), &out);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("state consistent"), std::string::npos) << out;
  EXPECT_NE(out.find("stored balance                     2147483647"), std::string::npos) << out;
  EXPECT_EQ(out.find("int = -"), std::string::npos) << "a stored value wrapped\n" << out;
  std::filesystem::remove_all(dir);
  std::filesystem::remove(script);
}

}  // namespace
}  // namespace truck
