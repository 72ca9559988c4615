/*
 * Turns one paid advert event into an analytics event and an attribution record, sent one after
 * the other. The amount arrives in micros, millionths of a currency unit, and the two reports
 * scale it differently and spell the advert format differently. A null value ends the call before
 * either is sent, so neither side counts an impression the other lacks.
 */
#include "services/AdImpressionReport.h"

#include "platform/Analytics.h"
#include "platform/Log.h"

namespace truck {
namespace {
const char* EventFormat(AdImpressionFormat f) {
  switch (f) {
    case AdImpressionFormat::Banner: return "Banner";
    case AdImpressionFormat::Interstitial: return "Interstitial Ad";
    case AdImpressionFormat::Rewarded: return "Rewarded Ad";
    case AdImpressionFormat::RewardedInterstitial: return "RewardedInterstitial Ad";
    case AdImpressionFormat::AppOpen: return "Appopen Ad";
  }
  return "";
}
// Not interchangeable with EventFormat: AppOpen is "AppOpen" here and "Appopen Ad" there.
const char* AttributionFormat(AdImpressionFormat f) {
  switch (f) {
    case AdImpressionFormat::Banner: return "Banner";
    case AdImpressionFormat::Interstitial: return "Interstitial";
    case AdImpressionFormat::Rewarded: return "Rewarded";
    case AdImpressionFormat::RewardedInterstitial: return "Rewarded_Interstitial";
    case AdImpressionFormat::AppOpen: return "AppOpen";
  }
  // Reached only by a number outside the enum, which is then reported with an empty format.
  return "";
}
}  // namespace

bool ReportAdImpression(const AdsSdk::AdValue* value, AdImpressionFormat format,
                        const AdImpressionSource& source) {
  if (!value) {
    Log::Info("AdValue is null in OnAdPaid callback.");
    return false;
  }
  // 2,500 micros become 0.0025. The cast comes before the division, which would otherwise lose the
  // fraction.
  const double units = static_cast<double>(value->valueMicros) / 1000000.0;
  Analytics::LogEvent("ad_impression", {{"ad_platform", std::string("AdMob")},
                                        {"ad_source", std::string("AdMob")},
                                        {"ad_unit_name", source.unit},
                                        {"ad_format", std::string(EventFormat(format))},
                                        {"value", units},
                                        {"currency", value->currencyCode}});
  Attribution::AdImpressionRecord r;
  r.adNetworkPlatform = "ADMOB";
  r.mediationPlatform = source.useMediation ? "ADMOB Mediation" : "ADMOB NoN Mediation";
  // The enum's own numbers are reported, Banner as 1 up to AppOpen as 5, so renumbering it changes
  // the data.
  r.adType = static_cast<int>(format);
  r.adNetworkAppID = source.appId;
  r.adNetworkADID = source.unit;
  // Per mille of the value; from the micros directly so 2,500 micros is exactly 2.5.
  r.ecpm = static_cast<double>(value->valueMicros) / 1000.0;
  r.currencyType = value->currencyCode;
  r.isRenderSuccess = true;
  r.customProperties = {{"Ad_Type_Format", AttributionFormat(format)}};
  Attribution::TrackAdImpression(r);
  return true;
}

}  // namespace truck
