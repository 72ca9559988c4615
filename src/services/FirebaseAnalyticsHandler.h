#pragma once
// Starts analytics once its dependencies are resolved and offers generic event logging for
// event hooks. Before start-up every logging operation silently does nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Signal.h"

namespace truck {

class FirebaseAnalyticsHandler : public Component {
 public:
  static Ref<FirebaseAnalyticsHandler> Instance;
  // Raised once analytics is ready.
  static Signal<> OnFireEvent;

  bool isInitialized = false;

  void InitializeFirebase_Analytics();
  void LogFirebaseEvent(const std::string& eventName);
  void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                        const std::string& parameterValue);
  // One string parameter per entry, in the map's order.
  void LogFirebaseEvent(const std::string& eventName,
                        const std::map<std::string, std::string>& parameters);
  // The first `totalParameters` pairs of the two arrays (never more than either holds).
  void LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                              const std::vector<std::string>& parameterName,
                              const std::vector<std::string>& parameterValue);
  void PrintStatus(const std::string& text, bool errorLog = false) const;

  void Awake() override;
};

}  // namespace truck
