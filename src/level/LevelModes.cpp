#include "ads/AdsRemoteCheck.h"
#include "core/Session.h"
#include "level/PlayLevel.h"

namespace truck {

// The two modes as the shared play-level steps see them: the scene, the session's level index
// and the advert placement switch of each end flow (and of the skip) per level.

namespace {
using Ads = AdsRemoteCheck;
}  // namespace

const LevelMode kCityMode = {
    "GamePlay",
    &session.cityLevel,
    {&Ads::CanShowInterstitialCompleteLevel1, &Ads::CanShowInterstitialCompleteLevel2,
     &Ads::CanShowInterstitialCompleteLevel3, &Ads::CanShowInterstitialCompleteLevel4,
     &Ads::CanShowInterstitialCompleteLevel5},
    {&Ads::CanShowInterstitialHomeLevel1, &Ads::CanShowInterstitialHomeLevel2,
     &Ads::CanShowInterstitialHomeLevel3, &Ads::CanShowInterstitialHomeLevel4,
     &Ads::CanShowInterstitialHomeLevel5},
    {&Ads::CanShowInterstitialRestartLevel1, &Ads::CanShowInterstitialRestartLevel2,
     &Ads::CanShowInterstitialRestartLevel3, &Ads::CanShowInterstitialRestartLevel4,
     &Ads::CanShowInterstitialRestartLevel5},
    {&Ads::CanShowInterstitialPauseLevel1, &Ads::CanShowInterstitialPauseLevel2,
     &Ads::CanShowInterstitialPauseLevel3, &Ads::CanShowInterstitialPauseLevel4,
     &Ads::CanShowInterstitialPauseLevel5},
    {&Ads::CanShowInterstitialFailLevel1, &Ads::CanShowInterstitialFailLevel2,
     &Ads::CanShowInterstitialFailLevel3, &Ads::CanShowInterstitialFailLevel4,
     &Ads::CanShowInterstitialFailLevel5},
    // Only the first level's intro and the fifth level's mid-level cutscene can be skipped.
    {&Ads::CanShowInterstitialSkipLevel1, nullptr, nullptr, nullptr,
     &Ads::CanShowInterstitialSkipLevel5},
};

const LevelMode kOffroadMode = {
    "OffRoadGamePlay",
    &session.offroadLevel,
    {&Ads::CanShowInterstitialNextOffroadLevel1, &Ads::CanShowInterstitialNextOffroadLevel2,
     &Ads::CanShowInterstitialNextOffroadLevel3, &Ads::CanShowInterstitialNextOffroadLevel4,
     &Ads::CanShowInterstitialNextOffroadLevel5},
    {&Ads::CanShowInterstitialHomeOffroadLevel1, &Ads::CanShowInterstitialHomeOffroadLevel2,
     &Ads::CanShowInterstitialHomeOffroadLevel3, &Ads::CanShowInterstitialHomeOffroadLevel4,
     &Ads::CanShowInterstitialHomeOffroadLevel5},
    {&Ads::CanShowInterstitialRestartOffroadLevel1, &Ads::CanShowInterstitialRestartOffroadLevel2,
     &Ads::CanShowInterstitialRestartOffroadLevel3, &Ads::CanShowInterstitialRestartOffroadLevel4,
     &Ads::CanShowInterstitialRestartOffroadLevel5},
    {&Ads::CanShowInterstitialPauseOffroadLevel1, &Ads::CanShowInterstitialPauseOffroadLevel2,
     &Ads::CanShowInterstitialPauseOffroadLevel3, &Ads::CanShowInterstitialPauseOffroadLevel4,
     &Ads::CanShowInterstitialPauseOffroadLevel5},
    {&Ads::CanShowInterstitialFailOffroadLevel1, &Ads::CanShowInterstitialFailOffroadLevel2,
     &Ads::CanShowInterstitialFailOffroadLevel3, &Ads::CanShowInterstitialFailOffroadLevel4,
     &Ads::CanShowInterstitialFailOffroadLevel5},
    // Skip only ever runs in the first level (the fifth's switch is there but unused).
    {&Ads::CanShowInterstitialSkipOffroadLevel1, nullptr, nullptr, nullptr,
     &Ads::CanShowInterstitialSkipOffroadLevel5},
};

}  // namespace truck
