#pragma once
// Remote configuration as the game sees it: an app dependency check, in-app defaults, fetch and
// activate, the known keys, typed values and the last-fetch information. Every asynchronous
// result is a Task whose continuations run on the main thread.
//
// Values are text. A key reads, in this order, from the activated fetched configuration, then
// from the in-app defaults, then as the static value (empty text, 0, false).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Task.h"
#include "platform/Time.h"

namespace truck {

// Outcome of the app dependency check; only Available lets the services work.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);
// Parses a name as written by DependencyStatusName, ignoring case; false when unknown.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

namespace App {
// Checks the platform dependencies of the services and fixes what it can.
Task<DependencyStatus> CheckAndFixDependenciesAsync();
}  // namespace App

namespace RemoteConfig {

enum class ValueSource { Static, Default, Remote };

// One key's value. The typed readings never fail: text that is not a number reads 0.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
  const std::string& StringValue() const { return text_; }
  double DoubleValue() const;
  long long LongValue() const;
  // True exactly when the text is, ignoring case, "1", "true", "t", "yes", "y" or "on".
  bool BooleanValue() const;
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::Static;
};

// The boolean reading rule on its own.
bool ReadsTrue(std::string_view text);

// An in-app default: text, number or boolean (stored as "true" or "false").
using DefaultValue = std::variant<std::string, double, bool>;
std::string DefaultText(const DefaultValue& value);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  DateTime throttledEndTime;  // until when fetches are refused (after a throttled failure)
  DateTime fetchTime;         // local time of the last successful fetch; MinValue before one
};

// Replaces the in-app defaults by `defaults` (SetDefaultsAsync) or adds to them.
Task<> SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
Task<> AddDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
// Fetches the server configuration unless the last successful fetch is younger than
// `cacheExpirationSeconds` (0: always ask the server). Faults on a failed or throttled fetch;
// the reason is in Info().
Task<> FetchAsync(double cacheExpirationSeconds);
// Makes the last fetched configuration the active one; the result tells whether it changed.
Task<bool> ActivateAsync();
// Keys of the active configuration and of the in-app defaults, sorted, without duplicates.
std::vector<std::string> Keys();
ConfigValue GetValue(std::string_view key);
ConfigInfo Info();

}  // namespace RemoteConfig
}  // namespace truck
