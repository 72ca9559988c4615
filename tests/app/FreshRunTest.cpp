// Games started one after another in one process (benchmark repetitions, tools) each start as a
// fresh process would: the first one's end does not decide the next one's start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/Campaign.h"
#include "app/RuntimeSetup.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

TEST(FreshRun, ASecondCampaignInTheSameProcessPlaysAsTheFirst) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("fresh-run-" + std::to_string(::getpid()));
  std::map<std::string, long long> firstLedger;
  for (int run = 0; run < 2; ++run) {
    std::filesystem::remove_all(dir);
    Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
    Options o;
    o.headless = true;
    o.flags["--data-dir"] = {dir.string()};
    o.flags["--autoplay"] = {"campaign"};
    o.flags["--set"] = {"boot.probe_url=http://127.0.0.1:9/"};
    ASSERT_EQ(RunSetupSteps(rt, o), "");
    ASSERT_TRUE(rt.LoadNow(*rt.scenes().NameAt(0)));
    Campaign campaign(rt, {1, "", false, {}});
    EXPECT_TRUE(campaign.Play()) << "run " << run << ": " << campaign.stuck();
    EXPECT_EQ(campaign.levelsCompleted(), 10) << "run " << run;
    EXPECT_EQ(campaign.StoredBalance(), campaign.LedgerBalance());
    if (run == 0) firstLedger = campaign.ledger();
    else EXPECT_EQ(campaign.ledger(), firstLedger);
    rt.Shutdown();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace truck
