#pragma once
// Analytics and attribution services as the game sees them. The runtime writes what they
// receive as one JSON line per event into files in the user data directory. Whether they can
// run at all is the app dependency check of platform/RemoteConfig.h.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace truck {

namespace Analytics {

// The standard user property naming how the user signed up.
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

struct Parameter {
  std::string name;
  std::variant<std::string, double, long long> value;
};

// Collection is on by default; while off, events are dropped.
void SetAnalyticsCollectionEnabled(bool on);
void SetUserProperty(const std::string& name, const std::string& value);
void SetSessionTimeoutDuration(double seconds);
// Parameters keep their order.
void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});

}  // namespace Analytics

namespace Attribution {

struct InitConfig {
  bool logEnabled = false;
  bool debugModel = false;
};

// Callbacks of start-up: a result code (0 success) and attribution data (a JSON text).
struct InitCallbacks {
  std::function<void(int code)> onInitComplete;
  std::function<void(int code, const std::string& data)> onAttribution;
};

// What one advert impression is reported as.
struct AdImpressionRecord {
  std::string adNetworkPlatform;
  std::string mediationPlatform;
  int adType = 0;  // 1 banner, 2 interstitial, 3 rewarded, 4 rewarded interstitial, 5 app open
  std::string adNetworkAppID;
  std::string adNetworkADID;
  double ecpm = 0;  // currency units per 1000 impressions
  std::string currencyType;
  bool isRenderSuccess = false;
  std::map<std::string, std::string> customProperties;
};

void PreInit(const std::string& appKey);
void Init(const std::string& appKey, const InitConfig& config, InitCallbacks callbacks);
void TrackAdImpression(const AdImpressionRecord& record);

}  // namespace Attribution

}  // namespace truck
