#pragma once
// The process-wide remote-config registry: installs in-app defaults, fetches and activates the
// server configuration once at start, announces the outcome through two events, mirrors a
// configured list of keys as text and lets other components add keys with defaults on the fly.
// Its main client is the advert manager, which registers its unit keys as defaults.
#include <map>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Fields.h"
#include "platform/Ref.h"
#include "platform/RemoteConfig.h"
#include "platform/Task.h"

namespace truck {

class FirebaseRemoteConfigHandler : public Component {
 public:
  enum class Type { String = 0, Number = 1, Bool = 2 };

  // A key to mirror as text (scene data).
  struct remoteData {
    std::string key;
    std::string value;         // the mirrored text
    std::string defaultvalue;  // scene data only; the registry does not read it
    Type valueType = Type::String;
  };

  // --- process-wide ---
  static Ref<FirebaseRemoteConfigHandler> Instance;
  // Raised after a successful fetch and activation.
  static Event RemoteConfigUpdated;
  // Raised when a fetch reports failure.
  static Event RemoteConfigureFailed;

  // --- scene data ---
  Array<remoteData> RemoteData;

  // --- state ---
  // In-app defaults installed before the first fetch; other components add to it before the
  // registry starts.
  std::map<std::string, RemoteConfig::DefaultValue> dict;
  bool initialized = false;

  // --- operations ---
  // Known key: its value; unknown key: installs `defaultValue`, fetches and activates in the
  // background and returns `value` at once.
  std::string AddOrUpdateKey(const std::string& key, const std::string& value,
                             const RemoteConfig::DefaultValue& defaultValue);
  double AddOrUpdateKey_Number(const std::string& key, double value, double defaultValue);
  bool AddOrUpdateKey_Bool(const std::string& key, bool value, bool defaultValue);
  // The mirrored text of the first entry with `key`, or nothing.
  std::optional<std::string> GetRemoteDataValueByString(const std::string& key) const;
  // The mirrored text of entry `index`, or nothing outside the list.
  std::optional<std::string> GetRemoteDataValueByIndex(int index) const;
  // Refreshes every mirrored text from the service.
  void LoadManual_RemoteData();
  // Fetches (cache expiration zero); the task completes after the fetch has been handled.
  Task<> FetchDataAsync();
  // Diagnostics: written only when the ads facade exists with DebugMode set.
  void PrintStatus(const std::string& text, bool errorLog = false) const;

  // --- callbacks ---
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // Whether this copy is the live registry (a later copy stays inert).
  bool IsLive() const { return live_; }

 private:
  void StartCheck();
  void InitializeFirebase();
  void HandleFetch(const Task<>& fetch);
  void AddKeyInBackground(const std::string& key, const RemoteConfig::DefaultValue& defaultValue);
  Ref<FirebaseRemoteConfigHandler> self();

  bool live_ = false;
  Event::Id updatedSubscription_ = 0;
};

template <>
struct FieldTraits<FirebaseRemoteConfigHandler::remoteData> {
  static void Read(FieldReader& r, FirebaseRemoteConfigHandler::remoteData& v) {
    if (auto* m = r.Member("key")) ReadField(*m, v.key);
    if (auto* m = r.Member("value")) ReadField(*m, v.value);
    if (auto* m = r.Member("defaultvalue")) ReadField(*m, v.defaultvalue);
    if (auto* m = r.Member("valueType")) ReadField(*m, v.valueType);
  }
};

}  // namespace truck
