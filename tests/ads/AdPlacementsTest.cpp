// Adverts counted by the placement that asked for them: named by the switch asked on the frame of
// the show, credited with the impression the network pays for.
#include <gtest/gtest.h>

#include "AdsFacadeFixture.h"
#include "ads/AdPlacements.h"

namespace truck {
namespace {
using testing::AdsFacadeTest;
using ads::Format;

class AdPlacementsTest : public AdsFacadeTest {
 protected:
  AdPlacementsTest() { AdPlacements::Reset(); }
  ~AdPlacementsTest() override { AdPlacements::Reset(); }

  AdPlacements::Count Of(const std::string& placement) {
    const auto counts = AdPlacements::Counts();
    const auto it = counts.find(placement);
    return it == counts.end() ? AdPlacements::Count{} : it->second;
  }
  // Shows the interstitial and lets it close and reload.
  void CloseAndReload() {
    RunRealSeconds(0.2);
    network->CloseShownAd();
    RunRealSeconds(1);
  }
};

TEST_F(AdPlacementsTest, TheSwitchAskedOnTheFrameOfTheShowNamesItAndIsPaid) {
  Unfilled(Format::Rewarded);
  Unfilled(Format::RewardedInterstitial);
  Build();
  AdsRemoteCheck::isRemoteConfigReady = true;

  // The format-wide switch is asked first and names nothing; the placement's switch does.
  ASSERT_TRUE(AdsRemoteCheck::CanShowAds() && AdsRemoteCheck::CanShowInterstitialPauseLevel3());
  facade().ShowInterstitialAd_Admob(0);
  CloseAndReload();

  // A yes answered on an earlier frame names nothing: this show had no switch.
  ASSERT_TRUE(AdsRemoteCheck::CanShowInterstitialSkipLevel1());
  runtime.Frame();
  facade().ShowInterstitialAd_Admob(0);
  CloseAndReload();

  // Nothing to show: asked for, not filled, not paid.
  ASSERT_TRUE(AdsRemoteCheck::CanShowRewardedGetFreeCoins());
  facade().ShowRewardedAd_Admob(0, [] {});
  RunRealSeconds(0.5);

  const auto pause = Of("interstitial_pause_level_3");
  EXPECT_EQ(pause.requested, 1);
  EXPECT_EQ(pause.filled, 1);
  EXPECT_EQ(pause.shown, 1);
  EXPECT_GT(pause.revenueMicros, 0);
  const auto plain = Of("interstitial");
  EXPECT_EQ(plain.requested, 1);
  EXPECT_EQ(plain.shown, 1);
  EXPECT_EQ(Of("interstitial_skip_level_1").requested, 0);
  EXPECT_EQ(Of("ads_enabled").requested, 0);
  const auto coins = Of("rewarded_ad_getfreeCoins");
  EXPECT_EQ(coins.requested, 1);
  EXPECT_EQ(coins.filled, 0);
  EXPECT_EQ(coins.shown, 0);

  // Every impression the network paid for belongs to one placement.
  EXPECT_EQ(pause.revenueMicros + plain.revenueMicros,
            network->Stats(Format::Interstitial).revenueMicros);
}

TEST_F(AdPlacementsTest, ABannerShownBeforeItLoadedIsFilledWhenItArrives) {
  Build();
  AdsRemoteCheck::isRemoteConfigReady = true;
  manager().Destroy_BannerAd(0);
  ASSERT_TRUE(AdsRemoteCheck::CanshowBannerGamePlay());
  facade().ShowBannerAd_Admob(0);
  EXPECT_EQ(Of("banner_ad_gameplay").filled, 0);
  RunRealSeconds(1);
  const auto banner = Of("banner_ad_gameplay");
  EXPECT_EQ(banner.requested, 1);
  EXPECT_EQ(banner.filled, 1);
  EXPECT_EQ(banner.shown, network->Stats(Format::Banner).shown);
}

}  // namespace
}  // namespace truck
