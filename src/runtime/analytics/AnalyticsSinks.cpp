/*
 * Turns analytics and attribution calls into lines of JSON in two separate files. The entry points
 * at the end look up the AnalyticsSinks of the current Runtime, build a record on top of Stamp and
 * pass its text down to Append, which opens, rotates and flushes the file. Init reports its result
 * through a queue that OnFrameEnd empties. Two switches act at different depths: collectionEnabled
 * stops events and user properties before a record is built, while filesEnabled stops both files
 * in Append.
 */
#include "runtime/analytics/AnalyticsSinks.h"

#include <nlohmann/json.hpp>

#include "platform/Analytics.h"
#include "platform/FileRotation.h"
#include "platform/Log.h"
#include "runtime/DataDir.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck::analytics {

namespace {
// Initialising this constant is what declares the two settings that PathOf reads; the value itself
// is only the result of the two calls.
const bool declared = Settings::DeclareLocation("analytics.file") && Settings::DeclareLocation("attribution.file");
}  // namespace

AnalyticsSinks::AnalyticsSinks(Runtime& runtime) : runtime_(runtime) {}

AnalyticsSinks* AnalyticsSinks::Current() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->GetSystem<AnalyticsSinks>() : nullptr;
}

void AnalyticsSinks::OnFrameEnd(double) {
  // The queue is taken over before any handler runs. A handler may call Post, which would
  // otherwise grow the vector being iterated; what it posts waits for the next frame end.
  auto due = std::move(queue_);
  queue_.clear();
  for (auto& fn : due) {
    // Caught per handler, so one that throws does not keep the later ones from running.
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Analytics] a completion handler failed: ") + e.what());
    }
  }
}

void AnalyticsSinks::OnQuit() {
  analytics_.out.flush();
  attribution_.out.flush();
}

std::filesystem::path AnalyticsSinks::PathOf(const Sink& sink) const {
  std::string chosen = Settings::GetString(sink.setting);
  return chosen.empty() ? DataDir::Get() / sink.fileName : std::filesystem::path(chosen);
}
std::filesystem::path AnalyticsSinks::AnalyticsPath() const { return PathOf(analytics_); }
std::filesystem::path AnalyticsSinks::AttributionPath() const { return PathOf(attribution_); }

// Writes one line and its newline, rotating first if they would push the file past kRotateBytes
// (1048576). At size 1048000 a 575-character line still fits exactly, while a 576-character one
// rotates. An open failure sets `failed`, which drops all later lines for this sink, so the error
// is logged once and not per report.
void AnalyticsSinks::Append(Sink& sink, const std::string& line) {
  if (sink.failed || !filesEnabled) return;
  const std::filesystem::path path = PathOf(sink);
  std::error_code ec;
  // An empty file is never rotated: a single line longer than the limit is written whole. Closing
  // clears is_open(), so the block below opens a fresh file after the rotation.
  if (sink.out.is_open() && sink.size + line.size() + 1 > kRotateBytes && sink.size > 0) {
    sink.out.close();
    RotateFile(path, 2);
  }
  if (!sink.out.is_open()) {
    // Opened on first use, so that the data directory of the command line is in place.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::uintmax_t existing = std::filesystem::file_size(path, ec);
    // The file may be left from an earlier run and already full. file_size sets `ec` when there is
    // no file yet, and its return value is then no size at all, hence the check of `ec` first.
    if (!ec && existing > 0 && existing + line.size() + 1 > kRotateBytes) RotateFile(path, 2);
    sink.out.open(path, std::ios::app);
    if (!sink.out) {
      sink.failed = true;
      Log::Error("[Analytics] cannot write " + path.string() + "; reports are dropped");
      return;
    }
    sink.size = std::filesystem::file_size(path, ec);
    // On error file_size returns the largest uintmax_t, which would make the next line look like
    // an overflow.
    if (ec) sink.size = 0;
  }
  // Flushed per line: a run that is killed keeps every report written so far.
  sink.out << line << '\n';
  sink.out.flush();
  sink.size += line.size() + 1;
}

}  // namespace truck::analytics

// =============================================================================================
// The platform entry points.

namespace truck {
namespace {
using json = nlohmann::ordered_json;
using analytics::AnalyticsSinks;

// Starts each record with the same three keys. The ordered json type keeps insertion order, so
// they lead the line. Without a Runtime the time is empty and the frame 0.
json Stamp(const char* type) {
  json j;
  j["type"] = type;
  Runtime* rt = Runtime::Current();
  j["time"] = rt ? rt->clock().LocalNow().ToString() : std::string();
  j["frame"] = rt ? rt->time().frameCount : 0;
  return j;
}
}  // namespace

namespace Analytics {

void SetAnalyticsCollectionEnabled(bool on) {
  if (auto* sinks = AnalyticsSinks::Current()) sinks->collectionEnabled = on;
}

void SetUserProperty(const std::string& name, const std::string& value) {
  auto* sinks = AnalyticsSinks::Current();
  if (!sinks || !sinks->collectionEnabled) return;
  json j = Stamp("user_property");
  j["name"] = name;
  j["value"] = value;
  sinks->WriteAnalytics(j.dump());
}

void SetSessionTimeoutDuration(double seconds) {
  if (auto* sinks = AnalyticsSinks::Current()) sinks->sessionTimeout = seconds;
}

void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  auto* sinks = AnalyticsSinks::Current();
  if (!sinks || !sinks->collectionEnabled) return;
  json j = Stamp("event");
  j["name"] = name;
  json params = json::object();
  // Each value keeps its own JSON type through the visit. When two parameters share a name, the
  // later value replaces the earlier one.
  for (const auto& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  j["params"] = std::move(params);
  sinks->WriteAnalytics(j.dump());
}

}  // namespace Analytics

namespace Attribution {

void PreInit(const std::string& appKey) {
  if (auto* sinks = AnalyticsSinks::Current()) {
    json j = Stamp("preinit");
    // The application key identifies the app to the service; it is not written out.
    j["app_key_set"] = !appKey.empty();
    sinks->WriteAttribution(j.dump());
  }
}

// Without a sink, onInitComplete gets -1 at once, inside this call. Otherwise the answer is queued
// for a frame end: code 1 for an empty key, 0 for any other. Callers must cope with both timings.
void Init(const std::string& appKey, const InitConfig& config, InitCallbacks callbacks) {
  auto* sinks = AnalyticsSinks::Current();
  if (!sinks) {
    if (callbacks.onInitComplete) callbacks.onInitComplete(-1);
    return;
  }
  json j = Stamp("init");
  j["app_key_set"] = !appKey.empty();
  j["log_enabled"] = config.logEnabled;
  sinks->WriteAttribution(j.dump());
  const int code = appKey.empty() ? 1 : 0;
  // The callbacks are moved into the closure, since the parameters are gone by the time it runs.
  // onInitComplete comes first, and onAttribution follows only on code 0.
  sinks->Post([callbacks = std::move(callbacks), code] {
    if (callbacks.onInitComplete) callbacks.onInitComplete(code);
    if (code == 0 && callbacks.onAttribution)
      callbacks.onAttribution(0, R"({"attribution":"organic"})");
  });
}

void TrackAdImpression(const AdImpressionRecord& r) {
  auto* sinks = AnalyticsSinks::Current();
  if (!sinks) return;
  json j = Stamp("ad_impression");
  json rec;
  rec["adNetworkPlatform"] = r.adNetworkPlatform;
  rec["mediationPlatform"] = r.mediationPlatform;
  rec["adType"] = r.adType;
  rec["adNetworkAppID"] = r.adNetworkAppID;
  rec["adNetworkADID"] = r.adNetworkADID;
  rec["ecpm"] = r.ecpm;
  rec["currencyType"] = r.currencyType;
  rec["isRenderSuccess"] = r.isRenderSuccess;
  json custom = json::object();
  for (const auto& [k, v] : r.customProperties) custom[k] = v;
  rec["customProperties"] = std::move(custom);
  j["record"] = std::move(rec);
  sinks->WriteAttribution(j.dump());
}

}  // namespace Attribution
}  // namespace truck
