/*
 * Holds back event logging until analytics has been started. InitializeFirebase_Analytics turns
 * collection on, sets the user property and session timeout and then sets isInitialized; until
 * then each logging method drops its event, and dropped events are not queued for later. Awake
 * keeps the first handler as the Instance that FireBaseInitializer starts.
 */
#include "services/FirebaseAnalyticsHandler.h"

#include <algorithm>

#include "ads/AdsController.h"
#include "platform/Analytics.h"
#include "platform/Log.h"

namespace truck {

Ref<FirebaseAnalyticsHandler> FirebaseAnalyticsHandler::Instance;
Signal<> FirebaseAnalyticsHandler::OnFireEvent;

void FirebaseAnalyticsHandler::Awake() {
  // The second test lets the current Instance through, so it does not destroy itself if its Awake
  // runs again.
  if (Instance && Instance.get() != this) {
    // Only the handler goes; its scene object stays.
    Destroy(*this);
    return;
  }
  Instance = Ref<FirebaseAnalyticsHandler>(
      std::static_pointer_cast<FirebaseAnalyticsHandler>(shared_from_this()));
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
  // Start-up lines are not advert diagnostics: written whatever the facade's debug switch.
  Log::Info("Enabling data collection.");
  Analytics::SetAnalyticsCollectionEnabled(true);
  Log::Info("Set user properties.");
  Analytics::SetUserProperty(Analytics::kUserPropertySignUpMethod, "Google");
  Analytics::SetSessionTimeoutDuration(30 * 60.0);
  isInitialized = true;
  // Raised after the flag is set, so a listener can already log events from inside the signal.
  OnFireEvent.Raise();
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName) {
  if (!isInitialized) return;
  Analytics::LogEvent(eventName);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName,
                                                const std::string& parameterName,
                                                const std::string& parameterValue) {
  if (!isInitialized) return;
  Analytics::LogEvent(eventName, {{parameterName, parameterValue}});
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(
    const std::string& eventName, const std::map<std::string, std::string>& parameters) {
  if (!isInitialized) return;
  std::vector<Analytics::Parameter> list;
  for (const auto& [name, value] : parameters) list.push_back({name, value});
  Analytics::LogEvent(eventName, list);
}

// With a count of 5, three names and two values, two pairs are sent. A negative count is raised to
// 0 before the cast, which would otherwise turn it into a huge number; the event then still goes
// out, without parameters.
void FirebaseAnalyticsHandler::LogFirebaseEvent_Group(
    const std::string& eventName, int totalParameters,
    const std::vector<std::string>& parameterName,
    const std::vector<std::string>& parameterValue) {
  if (!isInitialized) return;
  // A count past the arrays would read outside them; only the pairs that exist are sent.
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(0, totalParameters)),
                                  parameterName.size(), parameterValue.size()});
  std::vector<Analytics::Parameter> list;
  for (std::size_t i = 0; i < n; ++i) list.push_back({parameterName[i], parameterValue[i]});
  Analytics::LogEvent(eventName, list);
}

// The unnamed flag is ignored: text marked as an error is also written at Info level.
void FirebaseAnalyticsHandler::PrintStatus(const std::string& text, bool) const {
  auto* facade = AdsController::Instance.get();
  if (facade && facade->DebugMode) Log::Info(text);
}

TRUCK_REGISTER_COMPONENT(FirebaseAnalyticsHandler, [](auto& c) {
  c.Op("InitializeFirebase_Analytics", &FirebaseAnalyticsHandler::InitializeFirebase_Analytics);
});

}  // namespace truck
