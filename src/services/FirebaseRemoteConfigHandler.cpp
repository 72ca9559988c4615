/*
 * Fetches remote configuration at start-up and mirrors the values into RemoteData as text. The
 * path is a chain of main-thread continuations: dependency check, installing the defaults held in
 * `dict`, fetch, activation, and then LoadManual_RemoteData, which reads each key back by its
 * declared type. The first copy to wake becomes the live one. Continuations hold a Ref and test it
 * again at each step, because the handler may be gone by the time a task completes. The
 * AddOrUpdateKey methods add single keys later, with a fetch of their own.
 */
#include "services/FirebaseRemoteConfigHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/AdsRegistryFacts.h"

namespace truck {

Ref<FirebaseRemoteConfigHandler> FirebaseRemoteConfigHandler::Instance;
Event FirebaseRemoteConfigHandler::RemoteConfigUpdated;
Event FirebaseRemoteConfigHandler::RemoteConfigureFailed;

namespace {
// A double in the usual default form of the platform: the shortest text that reads back to the
// same value, in fixed notation for exponents from -4 to 14 ("100000", "0.0001", "2.5") and
// otherwise in scientific notation with a capital E and a signed two-digit exponent ("1E+15",
// "1E-05").
std::string DefaultDecimal(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // Also catches negative zero, which the code below would write as "-0".
  if (d == 0) return "0";
  char buf[64];
  // Without a precision argument to_chars writes the shortest text that reads back to the same
  // double. That takes at most 24 characters, well within the buffer.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  if (ec != std::errc()) return "0";
  std::string sci(buf, end);  // "-1.2345e+05"
  const auto e = sci.find('e');
  // atoi takes the sign along: "-1.2345e+05" gives 5.
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string mantissa = sci.substr(0, e);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  // Without its point the mantissa is a plain run of digits, and the exponent alone says where the
  // point goes: 123450 is "12345" with exponent 5.
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  std::string out;
  if (exponent > -5 && exponent < 15) {
    if (exponent < 0) {
      // 0.00012 is "12" with exponent -4: three zeros after the point, then the digits.
      out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
      // No digit falls behind the point. "12345" with exponent 5 needs six places, so one zero is
      // appended: "123450".
      out = digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    } else {
      // The point falls inside the digits: "12345" with exponent 2 splits after three, giving
      // "123.45".
      out = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    // One-digit exponents are padded to two, and three-digit ones stay as they are: "1E+100".
    const int a = std::abs(exponent);
    out += std::string("E") + (exponent < 0 ? "-" : "+") + (a < 10 ? "0" : "") + std::to_string(a);
  }
  return negative ? "-" + out : out;
}

// The binary search relies on Keys() returning the keys in ascending order.
bool Known(const std::string& key) {
  const auto keys = RemoteConfig::Keys();
  return std::binary_search(keys.begin(), keys.end(), key);
}
}  // namespace

// Works only while a shared_ptr owns the component, so not from a constructor.
Ref<FirebaseRemoteConfigHandler> FirebaseRemoteConfigHandler::self() {
  return Ref<FirebaseRemoteConfigHandler>(std::static_pointer_cast<FirebaseRemoteConfigHandler>(shared_from_this()));
}

void FirebaseRemoteConfigHandler::PrintStatus(const std::string& text, bool) const {
  auto facts = AdsRegistryFacts::Current();
  if (facts && facts->DebugMode()) Log::Info(text);
}

// --- lifecycle ------------------------------------------------------------------------------

void FirebaseRemoteConfigHandler::Awake() {
  // live_ stays false for such a copy, and OnEnable and Start test it, so the copy neither
  // subscribes nor fetches.
  if (Instance) return;  // a later copy stays inert
  live_ = true;
  Instance = self();
  if (!gameObject().parent()) MarkPersistent(gameObject());
  PrintStatus("FirebaseRemoteConfigHandler Awake called");
}

void FirebaseRemoteConfigHandler::OnEnable() {
  // A handle of 0 means not subscribed. The test prevents a second subscription, and OnDisable
  // resets the handle so that enabling again subscribes anew.
  if (!live_ || updatedSubscription_) return;
  updatedSubscription_ = RemoteConfigUpdated.Add([w = self()] {
    if (auto* h = w.get()) h->LoadManual_RemoteData();
  });
}

void FirebaseRemoteConfigHandler::OnDisable() {
  if (updatedSubscription_) RemoteConfigUpdated.Remove(updatedSubscription_);
  updatedSubscription_ = 0;
}

// Harmless after an earlier OnDisable, since the handle is 0 by then.
void FirebaseRemoteConfigHandler::OnDestroy() { OnDisable(); }

void FirebaseRemoteConfigHandler::Start() {
  if (!live_) return;
  StartCheck();
  PrintStatus("FirebaseRemoteConfigHandler Start called");
}

void FirebaseRemoteConfigHandler::StartCheck() {
  // With remote units the advert manager must have put its unit keys into `dict` first, or its
  // defaults would be missing from the one fetch of the run. Without an advert manager there is
  // nothing to wait for.
  auto facts = AdsRegistryFacts::Current();
  // When the unit keys are still awaited this starts nothing and does not retry; another call is
  // needed once they are registered.
  if (!facts || !facts->UseRemoteConfig() || facts->DictUpdated()) InitializeFirebase();
}

void FirebaseRemoteConfigHandler::InitializeFirebase() {
  App::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([w = self()](Task<DependencyStatus> check) {
    FirebaseRemoteConfigHandler* h = w.get();
    if (!h) return;
    const DependencyStatus status =
        check.IsCompletedSuccessfully() ? check.Result() : DependencyStatus::UnavailableOther;
    const std::string name(DependencyStatusName(status));
    if (status != DependencyStatus::Available) {
      Log::Info("Could not resolve all Firebase dependencies RemoteConfig: " + name);
      return;
    }
    // Stops a repeated call once an earlier run has completed or fetched values have been
    // activated.
    if (h->initialized) return;
    // The fetch waits for the defaults to be installed.
    RemoteConfig::AddDefaultsAsync(h->dict).ContinueWithOnMainThread([w, name](Task<>) {
      FirebaseRemoteConfigHandler* h = w.get();
      if (!h) return;
      h->FetchDataAsync().ContinueWithOnMainThread([w, name](Task<>) {
        FirebaseRemoteConfigHandler* h = w.get();
        if (!h) return;
        // Means that the start-up fetch was handled, not that it succeeded: HandleFetch returns
        // normally after a failure too, and the activation it starts may still be running.
        h->initialized = true;
        Log::Info("Resolved all Firebase dependencies RemoteConfig: " + name);
      });
    });
  });
}

// --- fetching -------------------------------------------------------------------------------

Task<> FirebaseRemoteConfigHandler::FetchDataAsync() {
  PrintStatus("Fetching data...");
  // A cache expiration of 0 asks for fresh data instead of an earlier fetch. The returned task
  // completes when HandleFetch has returned and does not wait for activation.
  return RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([w = self()](Task<> fetch) {
    if (auto* h = w.get()) h->HandleFetch(fetch);
  });
}

void FirebaseRemoteConfigHandler::HandleFetch(const Task<>& fetch) {
  // IsCompleted is tested last so that a cancelled or faulted fetch is not reported as a success,
  // even if it counts as completed as well.
  if (fetch.IsCanceled()) PrintStatus("Fetch canceled.");
  else if (fetch.IsFaulted()) PrintStatus("Fetch encountered an error.");
  else if (fetch.IsCompleted()) PrintStatus("Fetch completed successfully!");

  // What happens next depends on the backend's recorded status, not on the task, which only
  // chooses the line above. The copy is captured below, so the time printed after activation
  // belongs to this fetch.
  const RemoteConfig::ConfigInfo info = RemoteConfig::Info();
  switch (info.lastFetchStatus) {
    case RemoteConfig::LastFetchStatus::Success:
      RemoteConfig::ActivateAsync().ContinueWithOnMainThread([w = self(), info](Task<bool>) {
        FirebaseRemoteConfigHandler* h = w.get();
        if (!h) return;
        h->PrintStatus("Remote data loaded and ready (last fetch time " + info.fetchTime.ToString() + ").");
        RemoteConfigUpdated.Invoke();
        // An enabled live handler has already reloaded through its subscription. The direct call
        // also covers a disabled one, which has none; loading twice merely writes the texts again.
        if (auto* live = Instance.get()) live->LoadManual_RemoteData();
        h->initialized = true;
      });
      break;
    case RemoteConfig::LastFetchStatus::Failure:
      RemoteConfigureFailed.Invoke();
      if (info.lastFetchFailureReason == RemoteConfig::FetchFailureReason::Throttled)
        PrintStatus("Fetch throttled until " + info.throttledEndTime.ToString());
      else if (info.lastFetchFailureReason == RemoteConfig::FetchFailureReason::Error)
        PrintStatus("Fetch failed for unknown reason");
      break;
    case RemoteConfig::LastFetchStatus::Pending:
      PrintStatus("Latest Fetch call still pending");
      break;
  }
}

// Overwrites the value of each entry with the backend's current one, so a text set by hand does
// not survive a load.
void FirebaseRemoteConfigHandler::LoadManual_RemoteData() {
  PrintStatus("LoadManual_RemoteData Called");
  for (std::size_t i = 0; i < RemoteData.size(); ++i) {
    remoteData& entry = RemoteData[static_cast<long long>(i)];
    const RemoteConfig::ConfigValue v = RemoteConfig::GetValue(entry.key);
    std::string text;
    switch (entry.valueType) {
      case Type::Bool: text = v.BooleanValue() ? "True" : "False"; break;
      case Type::Number: text = DefaultDecimal(v.DoubleValue()); break;
      case Type::String: text = v.StringValue(); break;
      // The text stays empty here, and the entry is still overwritten with it below.
      default: Log::Error("Unknown value type."); break;
    }
    PrintStatus("Fetched value for key " + entry.key + ": " + text);
    entry.value = text;
  }
}

// --- keys added on the fly ------------------------------------------------------------------

void FirebaseRemoteConfigHandler::AddKeyInBackground(const std::string& key,
                                                     const RemoteConfig::DefaultValue& defaultValue) {
  // Added to the installed defaults, which keeps the ones installed before.
  RemoteConfig::AddDefaultsAsync({{key, defaultValue}});
  // This chain ends in a diagnostic line. It neither raises RemoteConfigUpdated nor reloads
  // RemoteData, so the mirrored texts stay as they are until the next LoadManual_RemoteData.
  RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([w = self(), key](Task<> fetch) {
    if (fetch.IsFaulted() || fetch.IsCanceled()) return;
    RemoteConfig::ActivateAsync().ContinueWithOnMainThread([w, key](Task<bool>) {
      if (auto* h = w.get()) h->PrintStatus("Key added to Remote Config: " + key);
    });
  });
}

// For a known key both `value` and `defaultValue` are ignored and the backend's text is returned.
// For a new key the caller gets `value` back at once, without waiting for the fetch, while
// `defaultValue` goes to the backend.
std::string FirebaseRemoteConfigHandler::AddOrUpdateKey(const std::string& key, const std::string& value,
                                                        const RemoteConfig::DefaultValue& defaultValue) {
  if (Known(key)) {
    PrintStatus("Already have this key: " + key);
    return RemoteConfig::GetValue(key).StringValue();
  }
  AddKeyInBackground(key, defaultValue);
  return value;
}

// A new key with value 5 and default 3 returns 5 now and installs 3 as the default, so a later
// call can give a different number.
double FirebaseRemoteConfigHandler::AddOrUpdateKey_Number(const std::string& key, double value, double defaultValue) {
  if (Known(key)) return RemoteConfig::GetValue(key).DoubleValue();
  AddKeyInBackground(key, defaultValue);
  return value;
}

bool FirebaseRemoteConfigHandler::AddOrUpdateKey_Bool(const std::string& key, bool value, bool defaultValue) {
  if (Known(key)) return RemoteConfig::GetValue(key).BooleanValue();
  AddKeyInBackground(key, defaultValue);
  return value;
}

// --- mirrored texts -------------------------------------------------------------------------

std::optional<std::string> FirebaseRemoteConfigHandler::GetRemoteDataValueByString(const std::string& key) const {
  // The first match wins, so a repeated key hides the later entry. An empty result means that no
  // entry has the key, which differs from an entry whose text is empty.
  for (const auto& entry : RemoteData)
    if (entry.key == key) return entry.value;
  return std::nullopt;
}

std::optional<std::string> FirebaseRemoteConfigHandler::GetRemoteDataValueByIndex(int index) const {
  // With three entries, index 2 is the last valid one; 3 and -1 give an empty result.
  if (index < 0 || index >= RemoteData.Length()) return std::nullopt;
  return RemoteData[index].value;
}

TRUCK_REGISTER_COMPONENT(FirebaseRemoteConfigHandler, [](auto& c) {
  c.Field("RemoteData", &FirebaseRemoteConfigHandler::RemoteData);
  c.Op("LoadManual_RemoteData", &FirebaseRemoteConfigHandler::LoadManual_RemoteData);
});

}  // namespace truck
