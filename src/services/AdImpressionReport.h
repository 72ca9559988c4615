#pragma once
// The report of one paid advert impression to analytics ("ad_impression") and to attribution.
#include <string>

#include "platform/AdsSdk.h"

namespace truck {

enum class AdImpressionFormat {
  Banner = 1,
  Interstitial = 2,
  Rewarded = 3,
  RewardedInterstitial = 4,
  AppOpen = 5,
};

struct AdImpressionSource {
  std::string unit;      // working unit identifier of the advert's slot
  bool useMediation = false;
  std::string appId;     // the manager's Android application identifier
};

// `value` is what the paid event carried (nullptr when it came without one). Returns false when
// nothing was reported.
bool ReportAdImpression(const AdsSdk::AdValue* value, AdImpressionFormat format,
                        const AdImpressionSource& source);

}  // namespace truck
