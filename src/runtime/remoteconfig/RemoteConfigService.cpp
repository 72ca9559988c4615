/*
 * Serves configuration values from three layers: defaults set by the game, a template that was
 * fetched but not yet applied, and the activated values. Fetches and dependency checks are queued
 * with a due time and a task, and OnFrameEnd completes them once due, answered or timed out.
 * Complete parses the template into the fetched layer, and Activate copies that to the active one,
 * which lookups try before the defaults. An http request runs on its own thread and shares only an
 * HttpRequest with the service, guarded by its mutex and an atomic abort flag. Settings can add
 * latency, throttling and failures.
 */
#include "runtime/remoteconfig/RemoteConfigService.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/Settings.h"
#include "runtime/SourceFile.h"
#include "runtime/TaskQueue.h"
#include "runtime/remoteconfig/Template.h"

namespace truck {

using RemoteConfig::ConfigValue;
using RemoteConfig::FetchFailureReason;
using RemoteConfig::LastFetchStatus;

namespace {
const std::string kPrefix = "[RemoteConfig] ";
// A template is a few kilobytes; anything far larger is not one (files and http answers alike).
constexpr std::size_t kMaxTemplateBytes = kMaxSourceFileBytes;
constexpr std::chrono::seconds kAbandonWait{2};  // real time an abandoned request may take to end
constexpr NumberRange kThrottleRange{0, 31536000};  // s: up to a year
constexpr NumberRange kLatencyRange{0, 3600};       // s
// s: below a millisecond the http layer would read the timeout as none at all.
constexpr NumberRange kTimeoutRange{0.001, 3600};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The characters are taken as unsigned char because std::tolower is undefined for negative
  // values other than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// ParseDependencyStatus tries just these, so a new status must be added here as well as to the
// switch in DependencyStatusName.
constexpr DependencyStatus kStatuses[] = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};

bool ReadTemplateFile(const std::string& path, std::string& text, std::string& error) {
  if (ReadSourceFile(path, text, error, kMaxTemplateBytes)) return true;
  error = "cannot read template file '" + path + "': " + error;
  return false;
}
}  // namespace

// --- values ---------------------------------------------------------------------------------

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the cases above, such as one cast from an integer.
  return "UnavailableOther";
}

// Case and surrounding spaces are ignored, so " available " matches. `out` is untouched when
// nothing matches.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
  const std::string n = Lower(Trim(name));
  for (DependencyStatus s : kStatuses)
    if (Lower(DependencyStatusName(s)) == n) {
      out = s;
      return true;
    }
  return false;
}

namespace RemoteConfig {

// Case is ignored, so "Yes" and "ON" are true; text not listed here, the empty text included, is
// false.
bool ReadsTrue(std::string_view text) {
  const std::string t = Lower(text);
  return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

bool ConfigValue::BooleanValue() const { return ReadsTrue(text_); }

// The whole trimmed text must be one finite number: " 1.5 " gives 1.5, while "12abc", "inf" and an
// empty text give 0.
double ConfigValue::DoubleValue() const {
  std::string_view t = Trim(text_);
  double d = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d)) return 0;
  return d;
}

// Whole numbers are parsed as integers first, which keeps digits a double would round away, as in
// 9007199254740993. Otherwise the fraction is cut toward zero: "-2.9" gives -2.
long long ConfigValue::LongValue() const {
  std::string_view t = Trim(text_);
  long long v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size()) return v;
  // "2.0" and the like: the whole part of a number in range.
  const double d = DoubleValue();
  // The bounds lie just inside the range of long long (about 9.22e18), since converting a double
  // beyond it is undefined.
  if (d >= -9.2e18 && d <= 9.2e18) return static_cast<long long>(d);
  return 0;
}

// Defaults are kept as text like fetched values, so both go through the same conversions. Numbers
// take the shortest form that reads back exactly: 0.1 becomes "0.1" and 2.0 becomes "2".
std::string DefaultText(const DefaultValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  const double d = std::get<double>(value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace RemoteConfig

// --- options --------------------------------------------------------------------------------

// Looked up at each fetch, so that `--content DIR` (applied after the backend is installed) holds.
std::string BundledTemplatePath() { return (ContentDir() / "remote_config.json").string(); }

// Compares the first seven characters without regard to case. Fetch treats a source that fails
// this test as a file path.
bool IsHttpSource(const std::string& source) { return Lower(source.substr(0, 7)) == "http://"; }

namespace {
// An empty result means the text was not recognised, which differs from "ok", a valid choice of no
// fault.
std::optional<RemoteConfigOptions::FetchFault> ParseFetchFault(std::string_view text) {
  using FetchFault = RemoteConfigOptions::FetchFault;
  const std::string f = Lower(Trim(text));
  if (f == "ok") return FetchFault::None;
  if (f == "fail") return FetchFault::Fail;
  if (f == "throttle") return FetchFault::Throttle;
  if (f == "pending") return FetchFault::Pending;
  return std::nullopt;
}
// Takes "unavailable" as a short form of UnavailableOther, besides the full status names.
bool ParseDependencies(std::string_view text, DependencyStatus& out) {
  if (Lower(Trim(text)) != "unavailable") return ParseDependencyStatus(text, out);
  out = DependencyStatus::UnavailableOther;
  return true;
}

// The variable exists so that the declarations run during static initialisation. The rules use the
// same parsers as FromSettings, so both accept the same texts.
const bool declared =
    Settings::DeclareNumber("remote-config.throttle", kThrottleRange) &&
    Settings::DeclareNumber("remote-config.latency", kLatencyRange) &&
    Settings::DeclareNumber("remote-config.timeout", kTimeoutRange) &&
    Settings::DeclareRule(
        "remote-config.fetch", [](const std::string& v) { return ParseFetchFault(v).has_value(); },
        "ok, fail, throttle or pending") &&
    Settings::DeclareRule(
        "remote-config.dependencies",
        [](const std::string& v) {
          DependencyStatus s;
          return ParseDependencies(v, s);
        },
        "a dependency status name or unavailable") &&
    Settings::DeclareLocation("remote-config.source");
}  // namespace

// A refused dependency or fetch setting leaves that option at its default and puts a message in
// `error`; the returned options can be used either way.
RemoteConfigOptions RemoteConfigOptions::FromSettings(std::string& error) {
  RemoteConfigOptions o;
  o.source = Settings::GetString("remote-config.source");
  if (auto deps = Settings::Find("remote-config.dependencies"))
    if (!ParseDependencies(*deps, o.dependencies))
      error = "remote-config.dependencies: unknown status '" + *deps + "'";
  if (auto fetch = Settings::Find("remote-config.fetch")) {
    if (auto fault = ParseFetchFault(*fetch)) o.fetchFault = *fault;
    else error = "remote-config.fetch: expected ok, fail, throttle or pending, got '" + *fetch + "'";
  }
  // Refused values were reported as usage errors when the flags were read; a fallback here only
  // covers settings changed later (tests).
  o.throttleSeconds = Settings::GetNumber("remote-config.throttle", o.throttleSeconds);
  o.latencySeconds = Settings::GetNumber("remote-config.latency", o.latencySeconds);
  o.timeoutSeconds = Settings::GetNumber("remote-config.timeout", o.timeoutSeconds);
  // The numbers are checked again only to obtain a message, and an earlier message is kept.
  for (const char* name : {"remote-config.throttle", "remote-config.latency", "remote-config.timeout"})
    if (auto v = Settings::Find(name))
      if (std::string e = Settings::CheckValue(name, *v); !e.empty() && error.empty()) error = e;
  return o;
}

// --- http -----------------------------------------------------------------------------------

// Shared by the service and the request's thread, so that a thread still running when the
// service gives up on it (timed out, shut down) is let go rather than waited for.
struct RemoteConfigService::HttpRequest {
  HttpRequest() : multi(curl_multi_init()) {}
  ~HttpRequest() { curl_multi_cleanup(multi); }
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // The transfer runs on this handle, so that an abandon wakes it at once (curl_multi_wakeup)
  // instead of at its next progress report.
  CURLM* multi;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable cv;
  // The request's thread writes done, body and error together under `mutex`. Body and error are
  // read only after done was seen and the thread joined.
  bool done = false;
  std::string body;
  std::string error;
  // Atomic because the transfer loop and curl's progress callback read it without taking the
  // mutex.
  std::atomic<bool> abort{false};
  std::chrono::steady_clock::time_point deadline;  // real time the fetch timeout ends
};

namespace {
std::size_t Collect(char* data, std::size_t size, std::size_t n, void* user) {
  auto* body = static_cast<std::string*>(user);
  // Returning fewer bytes than were offered makes curl end with CURLE_WRITE_ERROR, which Download
  // reports as an oversized response.
  if (body->size() + size * n > kMaxTemplateBytes) return 0;  // aborts the transfer
  body->append(data, size * n);
  return size * n;
}

// Runs `curl` on `multi` until it ends or `abort` is set; the transfer's result.
CURLcode Perform(CURLM* multi, CURL* curl, const std::atomic<bool>& abort) {
  // This value stands if the loop ends without a finished transfer, so an abort is reported as
  // abandoned.
  CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  int running = 1;
  while (running && !abort) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    // A wake-up sent between the test of `abort` and this call is not lost: curl lets the next
    // poll return at once.
    if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);  // ms; woken by an abandon
  }
  int queued = 0;
  // A transfer that finished just before the abort still yields its real result. The result is
  // copied out because the message does not survive removal of the handle.
  while (CURLMsg* m = curl_multi_info_read(multi, &queued))
    if (m->msg == CURLMSG_DONE) rc = m->data.result;
  curl_multi_remove_handle(multi, curl);
  return rc;
}

// Runs on the request's own thread; touches nothing but its locals and the result.
void Download(const std::string& url, double timeout, CURLM* multi, const std::atomic<bool>& abort,
              std::string& body, std::string& error) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "cannot start an http request";
    return;
  }
  // Zeroed so that a failure for which curl writes no text can be told apart, and the generic text
  // for the code is used instead.
  char message[CURL_ERROR_SIZE] = {};
  // At least 1 ms: curl reads 0 as "no timeout".
  const long ms = std::max(1L, static_cast<long>(std::ceil(timeout * 1000)));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Plain http only, and no redirects: the configuration comes from the address given.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
  // A redirect therefore ends as a failure that names its 3xx status.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for timeouts, which does not suit a transfer outside the main
  // thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The timeout is rounded up, so 0.0015 s becomes 2 ms. Connecting may use up the whole of it.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  // Shutdown ends a transfer at once instead of waiting out its timeout.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                   +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                     // A nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK, the same
                     // code Perform gives when its loop sees the abort.
                     return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
                   });
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
  const CURLcode rc = Perform(multi, curl, abort);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // The transfer's own result is judged before the status, which means something only after a
  // complete answer. An `error` left empty tells Complete that the body can be used.
  if (rc == CURLE_WRITE_ERROR) error = "response from " + url + " is larger than 4 MiB";
  else if (rc == CURLE_ABORTED_BY_CALLBACK) error = "http fetch of " + url + " abandoned";
  else if (rc != CURLE_OK)
    error = "http fetch of " + url + " failed: " + (message[0] ? message : curl_easy_strerror(rc));
  else if (status < 200 || status > 299)
    error = "http fetch of " + url + " answered status " + std::to_string(status);
}
}  // namespace

std::shared_ptr<RemoteConfigService::HttpRequest> RemoteConfigService::StartHttp(const std::string& url) {
  static std::once_flag curlReady;
  // Must come before the HttpRequest is made, as its constructor already calls curl.
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  auto req = std::make_shared<HttpRequest>();
  const double timeout = options_.timeoutSeconds;
  req->deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(timeout));
  // The thread holds its own shared pointer, so the mutex, the multi handle and the result outlive
  // a service that lets go of it.
  req->thread = std::thread([req, url, timeout] {
    // Downloading into locals keeps the mutex free during the transfer; the frame thread can test
    // `done` without waiting for the network.
    std::string body, error;
    Download(url, timeout, req->multi, req->abort, body, error);
    std::lock_guard lock(req->mutex);
    req->body = std::move(body);
    req->error = std::move(error);
    req->done = true;
    req->cv.notify_all();
  });
  return req;
}

// One budget covers all later holds together. A negative value counts as zero, and without this
// call only each request's deadline limits a hold.
void RemoteConfigService::LimitHolds(double realSeconds) {
  holdBudget_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(0.0, realSeconds)));
}

void RemoteConfigService::WaitForHttp() {
  // On a virtual clock frames do not wait for real time, so a run would end before the server
  // answers: hold the frame until the request finishes or its timeout ends (or the run's hold
  // budget is spent).
  for (auto& f : fetches_) {
    if (!f->http) continue;
    const auto start = std::chrono::steady_clock::now();
    // With 3 s of budget and a deadline 10 s away, the hold lasts at most 3 s, after which nothing
    // is left for other requests.
    const auto until = holdBudget_ ? std::min(f->http->deadline, start + *holdBudget_) : f->http->deadline;
    {
      std::unique_lock lock(f->http->mutex);
      f->http->cv.wait_until(lock, until, [&] { return f->http->done; });
    }
    // Only time really spent is charged: an answer after 0.5 s leaves 2.5 s of a 3 s budget.
    if (holdBudget_)
      *holdBudget_ = std::max(std::chrono::steady_clock::duration::zero(),
                              *holdBudget_ - (std::chrono::steady_clock::now() - start));
  }
}

void RemoteConfigService::Release(HttpRequest& http) {
  // Set before the wake-up, so that the woken loop finds it and stops.
  http.abort = true;
  curl_multi_wakeup(http.multi);
  {
    // The transfer ends within a moment of the wake-up; a thread still in name resolution is
    // let go after a short wait rather than waited for.
    std::unique_lock lock(http.mutex);
    const auto until = std::min(http.deadline, std::chrono::steady_clock::now() + kAbandonWait);
    http.cv.wait_until(lock, until, [&] { return http.done; });
  }
  // A thread that was already joined or detached needs nothing more, and joining it again would
  // throw.
  if (!http.thread.joinable()) return;
  std::unique_lock lock(http.mutex);
  // The thread sets `done` in its last locked section, so the join is short.
  if (http.done) {
    lock.unlock();
    http.thread.join();
  } else {
    http.thread.detach();  // it owns its share of the request and ends on its own
  }
}

// --- service --------------------------------------------------------------------------------

RemoteConfigService::RemoteConfigService(Runtime& runtime, RemoteConfigOptions options)
    : runtime_(runtime), options_(std::move(options)) {
  TaskQueue::For(runtime_);
  info_.fetchTime = DateTime::MinValue();
  // The earliest date lies before the present, so the first fetch is not taken for a throttled
  // one.
  info_.throttledEndTime = DateTime::MinValue();
}

// Each unfinished request is given at most kAbandonWait, so a stalled server cannot hold up
// shutdown for its full timeout.
RemoteConfigService::~RemoteConfigService() {
  for (auto& f : fetches_)
    if (f->http) Release(*f->http);
}

// Created on first use, and the settings are read only then. A bad setting is logged and the
// service still starts.
RemoteConfigService& RemoteConfigService::For(Runtime& runtime) {
  if (auto* s = runtime.GetSystem<RemoteConfigService>()) return *s;
  std::string error;
  RemoteConfigOptions o = RemoteConfigOptions::FromSettings(error);
  if (!error.empty()) Log::Error(kPrefix + error);
  return runtime.AddSystem<RemoteConfigService>(runtime, std::move(o));
}

std::string RemoteConfigService::SourceName() const {
  return options_.source.empty() ? BundledTemplatePath() : options_.source;
}

// Latency, timeouts and cache age are measured on the runtime's clock, which may be virtual;
// throttling and the reported fetch time use LocalNow instead.
double RemoteConfigService::Now() const { return runtime_.clock().Seconds(); }

// Even without latency the task completes no earlier than the next OnFrameEnd.
Task<DependencyStatus> RemoteConfigService::CheckDependencies() {
  auto c = std::make_unique<PendingCheck>();
  c->due = Now() + options_.latencySeconds;
  auto task = c->done.task();
  checks_.push_back(std::move(c));
  return task;
}

// With `replace` the earlier defaults are dropped; otherwise they stay, except for keys given
// again. Activated values are not touched.
Task<> RemoteConfigService::SetDefaults(const std::map<std::string, RemoteConfig::DefaultValue>& defaults,
                                        bool replace) {
  if (replace) defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = RemoteConfig::DefaultText(value);
  return Task<>::FromResult({});
}

// The outcome is chosen here but delivered by OnFrameEnd. The order of the branches matters: a
// throttle period still running is tested before the throttle fault, so fetching during it does
// not extend it.
Task<> RemoteConfigService::Fetch(double cacheExpirationSeconds) {
  using FetchFault = RemoteConfigOptions::FetchFault;
  auto f = std::make_unique<PendingFetch>();
  f->due = Now() + options_.latencySeconds;
  // Both times count from the call: with a latency of 5 s and a timeout of 3 s, a file fetch fails
  // at 3 s.
  f->deadline = Now() + options_.timeoutSeconds;
  auto task = f->done.task();
  const DateTime wallNow = runtime_.clock().LocalNow();

  if (options_.fetchFault == FetchFault::Pending) {
    f->never = true;
  } else if (info_.throttledEndTime > wallNow) {
    f->reason = FetchFailureReason::Throttled;
    f->error = "fetch throttled until " + info_.throttledEndTime.ToString();
    // Refused without contacting the source, so no latency is added.
    f->due = Now();
  } else if (options_.fetchFault == FetchFault::Throttle) {
    // With throttleSeconds at 60, fetches in the next 60 s take the branch above. This one still
    // fails only after the latency.
    info_.throttledEndTime = wallNow.AddSeconds(options_.throttleSeconds);
    f->reason = FetchFailureReason::Throttled;
    f->error = "fetch throttled until " + info_.throttledEndTime.ToString();
  } else if (options_.fetchFault == FetchFault::Fail) {
    f->error = "fetch failed (injected fault)";
  } else if (cacheExpirationSeconds > 0 && everFetched_ && Now() - lastFetchClock_ < cacheExpirationSeconds) {
    // With neither text nor error set, Complete reports success and leaves the fetched values and
    // fetch time alone. An expiration of 0 skips this branch.
    f->due = Now();  // served from the cache: nothing new to fetch
  } else if (IsHttpSource(SourceName())) {
    // The transfer starts now and runs alongside the simulated latency, so the two do not add up.
    f->http = StartHttp(SourceName());
  } else {
    // The file is read at the call; changes made to it during the latency are not seen.
    std::string text, error;
    if (ReadTemplateFile(SourceName(), text, error)) f->text = std::move(text);
    else f->error = error;
  }
  info_.lastFetchStatus = LastFetchStatus::Pending;
  fetches_.push_back(std::move(f));
  return task;
}

// The status is stored before the task gets its error, so code that reacts to the task finds it up
// to date.
void RemoteConfigService::Fail(PendingFetch& f, FetchFailureReason reason, const std::string& error) {
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = reason;
  if (reason == FetchFailureReason::Throttled) Log::Warning(kPrefix + error);
  else Log::Error(kPrefix + "fetch failed: " + error);
  f.done.SetError(error);
}

// Runs after the fetch has left fetches_. File and http answers both come down to an error or a
// text, and share the path from there.
void RemoteConfigService::Complete(PendingFetch& f) {
  if (f.timedOut) {
    if (f.http) Release(*f.http);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options_.timeoutSeconds);
    return Fail(f, FetchFailureReason::Error,
                std::string("fetch timed out after ") + seconds + " s (remote-config.timeout)");
  }
  if (f.http) {
    // OnFrameEnd saw `done`, so this returns soon; after it the result can be read without the
    // lock.
    if (f.http->thread.joinable()) f.http->thread.join();
    if (!f.http->error.empty()) f.error = f.http->error;
    else f.text = std::move(f.http->body);
  }
  if (f.error) return Fail(f, f.reason, *f.error);
  if (f.text) {
    remoteconfig::ParsedTemplate parsed;
    std::string error;
    // A template that does not parse leaves the earlier fetched and active values in place.
    if (!remoteconfig::ParseTemplate(*f.text, parsed, error))
      return Fail(f, FetchFailureReason::Error, "the template from " + SourceName() + " is unusable: " + error);
    // Errors in single keys are only logged; the values that did parse are still taken.
    for (const auto& e : parsed.keyErrors) Log::Error(kPrefix + SourceName() + ": " + e);
    fetched_ = std::move(parsed.values);
    fetchedActivated_ = false;
    everFetched_ = true;
    lastFetchClock_ = Now();
    info_.fetchTime = runtime_.clock().LocalNow();
  }
  info_.lastFetchStatus = LastFetchStatus::Success;
  // Overwrites the reason an earlier failure left behind.
  info_.lastFetchFailureReason = FetchFailureReason::Invalid;
  f.done.SetResult();
}

// True means the active values changed, not merely that a fetch was applied: activating an
// identical template gives false, as does a second call without a new fetch.
Task<bool> RemoteConfigService::Activate() {
  if (!fetched_ || fetchedActivated_) return Task<bool>::FromResult(false);
  const bool changed = *fetched_ != active_;
  active_ = *fetched_;
  fetchedActivated_ = true;
  return Task<bool>::FromResult(changed);
}

// Keys present in both layers are listed once: active b and c with defaults a and b give a, b, c.
std::vector<std::string> RemoteConfigService::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, v] : active_) keys.push_back(k);
  for (const auto& [k, v] : defaults_)
    if (!active_.count(k)) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// An activated value wins even if its text is empty. A key found in neither layer gives a
// default-constructed value.
ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
  const std::string k(key);
  if (auto it = active_.find(k); it != active_.end()) return {it->second, RemoteConfig::ValueSource::Remote};
  if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, RemoteConfig::ValueSource::Default};
  return {};
}

void RemoteConfigService::OnFrameEnd(double) {
  if (runtime_.clock().IsVirtual()) WaitForHttp();
  // Read after the possible hold above, so that an answer it waited for can be delivered in this
  // frame.
  const double now = Now();

  // Due checks are moved out before their results are set, so checks_ is not being walked while
  // tasks complete. The moved-from pointers are null, which is what the erase removes.
  std::vector<std::unique_ptr<PendingCheck>> checks;
  for (auto& c : checks_)
    if (c->due <= now) checks.push_back(std::move(c));
  std::erase(checks_, nullptr);
  for (auto& c : checks) c->done.SetResult(options_.dependencies);

  std::vector<std::unique_ptr<PendingFetch>> ready;
  const auto realNow = std::chrono::steady_clock::now();
  // The 1e-9 s of slack lets a fetch time out in the frame that reaches its deadline, despite
  // rounding in the sum of times.
  for (auto& f : fetches_) {
    // A fetch that has not completed within its timeout fails, as with the real service; on a
    // virtual clock an http request is also held to its timeout in real time.
    f->timedOut = now + 1e-9 >= f->deadline || (f->http && realNow >= f->http->deadline);
    if (!f->timedOut) {
      // A fetch marked `never` leaves the queue only through its timeout.
      if (f->never || f->due > now) continue;
      if (f->http) {
        std::lock_guard lock(f->http->mutex);
        if (!f->http->done) continue;
      }
    } else if (f->http) {
      std::lock_guard lock(f->http->mutex);
      f->timedOut = !f->http->done;  // an answer that made it in time still counts
    }
    ready.push_back(std::move(f));
  }
  std::erase(fetches_, nullptr);
  // Completed only after the queue has been tidied, in the order the fetches were made.
  for (auto& f : ready) Complete(*f);

  // Drained here so that work queued by these completions need not wait for a later drain.
  if (!checks.empty() || !ready.empty()) TaskQueue::For(runtime_).Drain();
}

// --- the platform functions -----------------------------------------------------------------

namespace {
// The platform functions below all go through here, so the first one called creates the service.
RemoteConfigService& Service() { return RemoteConfigService::For(Runtime::Require()); }
}  // namespace

namespace App {
Task<DependencyStatus> CheckAndFixDependenciesAsync() { return Service().CheckDependencies(); }
}  // namespace App

namespace RemoteConfig {
// Setting defaults replaces the whole set, while adding merges into it.
Task<> SetDefaultsAsync(const std::map<std::string, DefaultValue>& d) { return Service().SetDefaults(d, true); }
Task<> AddDefaultsAsync(const std::map<std::string, DefaultValue>& d) { return Service().SetDefaults(d, false); }
Task<> FetchAsync(double cacheExpirationSeconds) { return Service().Fetch(cacheExpirationSeconds); }
Task<bool> ActivateAsync() { return Service().Activate(); }
std::vector<std::string> Keys() { return Service().Keys(); }
ConfigValue GetValue(std::string_view key) { return Service().GetValue(key); }
ConfigInfo Info() { return Service().Info(); }
}  // namespace RemoteConfig

}  // namespace truck
