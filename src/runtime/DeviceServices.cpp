/*
 * Answers questions about the device and runs web requests for one runtime. Each real transfer
 * runs curl on its own worker thread, which writes the result into the WebRequest and sets
 * finished_ last. The request is also tracked by DeviceServices, whose OnFrameEnd joins finished
 * workers and calls the completions, so game code hears the answer on the thread that ends the
 * frame and not on the worker. Device values are looked up in a fixed order: an override where
 * there is one, then the setting, then the machine itself.
 */
#include "runtime/DeviceServices.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {
// Larger answers are not kept whole: the probe and small config reads never need more.
constexpr std::size_t kMaxBody = 16u << 20;
// The initializer of this constant is what registers the settings, before any function of this
// file reads them. The && makes the second declaration depend on the first returning true.
const bool declared =
    Settings::DeclareNumber("device.memory_mb", {0, 1e9, true}) &&  // MB
    Settings::DeclareRule(
        "device.reachability",
        [](const std::string& v) { return DeviceServices::ParseReachability(v).has_value(); },
        "none, carrier, lan or 0 to 2");

void GlobalCurlInit() {
  static std::once_flag once;
  // curl's global setup must happen once and before any handle exists; StartTransfer calls this
  // before it starts the worker.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// ---------------------------------------------------------------- device state

DeviceServices::~DeviceServices() {
  // A caller may still hold the shared pointer, so the request can outlive this object; its worker
  // is stopped and joined here all the same.
  for (auto& r : requests_) {
    r->Abort();
    r->WaitForTransfer();
  }
}

DeviceServices& DeviceServices::Of(Runtime& runtime) {
  if (auto* d = runtime.GetSystem<DeviceServices>()) return *d;
  return runtime.AddSystem<DeviceServices>(runtime);
}

DeviceServices& DeviceServices::Current() { return Of(Runtime::Require()); }

int DeviceServices::MachineMemoryMB() {
  std::ifstream in("/proc/meminfo");
  std::string name;
  long long kb = 0;
  std::string unit;
  // Reads triples such as "MemTotal: 16384000 kB", which gives 16000 MB. MemTotal is the first
  // line, so later lines that carry no unit do not upset the triples.
  while (in >> name >> kb >> unit)
    if (name == "MemTotal:") return static_cast<int>(kb / 1024);
  return 0;
}

bool DeviceServices::HasNonLoopbackInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    int family = a->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

std::optional<NetworkReachability> DeviceServices::ParseReachability(std::string_view t) {
  if (t == "none" || t == "0") return NetworkReachability::NotReachable;
  if (t == "carrier" || t == "1") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (t == "lan" || t == "2") return NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

int DeviceServices::memoryMB() const {
  if (auto v = Settings::Find("device.memory_mb")) {
    // The fallback of -1 marks a value that is not a usable number, while 0 is accepted as a real
    // size. The machine's own figure is read once per process, but the setting is looked up on
    // each call.
    double mb = Settings::GetNumber("device.memory_mb", -1);
    if (mb >= 0) return static_cast<int>(mb);
    Log::Warning("[Device] ignoring device.memory_mb='" + *v + "': not a size in MB");
  }
  static const int machine = MachineMemoryMB();
  return machine;
}

NetworkReachability DeviceServices::reachability() const {
  if (reachability_) return *reachability_;
  if (auto v = Settings::Find("device.reachability")) {
    if (auto r = ParseReachability(*v)) return *r;
    Log::Warning("[Device] ignoring device.reachability='" + *v + "': use none, carrier or lan");
  }
  // The interface flags do not tell a carrier link from a local one, so any running interface
  // counts as LAN. Carrier can come only from the override or the setting.
  return HasNonLoopbackInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable;
}

void DeviceServices::Vibrate() {
  ++vibrations_;
  Log::Info("[Device] vibrate");
}

void DeviceServices::OpenURL(std::string_view url) {
  openedURLs_.emplace_back(url);
  Log::Info("[Device] open URL " + std::string(url));
  if (urlOpener) urlOpener(openedURLs_.back());
}

void DeviceServices::Track(std::shared_ptr<WebRequest> request) {
  requests_.push_back(std::move(request));
}

void DeviceServices::OnFrameEnd(double) {
  if (requests_.empty()) return;
  // A virtual clock does not wait for real time, so it waits for the transfer instead: the
  // answer comes one frame after the request, every run alike.
  const bool wait = runtime_.clock().IsVirtual();
  // The list is moved out before any completion runs, because a completion may call
  // WebRequest::Get, which appends to requests_ through Track. Such new requests are looked at on
  // the next frame, and unfinished ones are put back.
  auto ready = std::move(requests_);
  requests_.clear();
  for (auto& r : ready) {
    if (wait) r->WaitForTransfer();
    if (r->TransferFinished()) {
      r->WaitForTransfer();  // joins the finished worker
      r->Deliver();
    } else {
      requests_.push_back(std::move(r));
    }
  }
}

void DeviceServices::OnQuit() {
  // Only asks the transfers to stop, without waiting; the joins happen in the destructor.
  for (auto& r : requests_) r->Abort();
}

// ---------------------------------------------------------------- game-facing calls

namespace Device {
int SystemMemorySize() { return DeviceServices::Current().memoryMB(); }
NetworkReachability InternetReachability() { return DeviceServices::Current().reachability(); }
void SetInternetReachability(NetworkReachability r) {
  DeviceServices::Current().SetReachabilityOverride(r);
}
bool IsInternetReachable() {
  return InternetReachability() != NetworkReachability::NotReachable;
}
void Vibrate() { DeviceServices::Current().Vibrate(); }
bool ScreenNeverSleeps() { return DeviceServices::Current().screenNeverSleeps; }
void SetScreenNeverSleeps(bool never) { DeviceServices::Current().screenNeverSleeps = never; }
void OpenURL(std::string_view url) { DeviceServices::Current().OpenURL(url); }
}  // namespace Device

// ---------------------------------------------------------------- web requests

const char* ToString(WebResult r) {
  switch (r) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "?";
}

WebRequest::WebRequest(std::string url, double timeout, std::function<void(WebRequest&)> completed)
    : url_(std::move(url)), timeout_(timeout), completed_(std::move(completed)) {}

WebRequest::~WebRequest() {
  // The flag comes before the join so that a running transfer ends early. The join is required,
  // since destroying a joinable std::thread terminates the program.
  abort_ = true;
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds,
                                            std::function<void(WebRequest&)> completed) {
  DeviceServices& device = DeviceServices::Current();
  auto r = std::make_shared<WebRequest>(std::move(url), timeoutSeconds, std::move(completed));
  // An offline request is tracked like any other, so its completion still comes from OnFrameEnd
  // and never from inside Get.
  if (Settings::GetBool("web.offline", false)) r->FailAtOnce("offline (web.offline is set)");
  else r->StartTransfer();
  device.Track(r);
  return r;
}

void WebRequest::FailAtOnce(std::string error) {
  result_ = WebResult::ConnectionError;
  error_ = std::move(error);
  // Stored last, with release order, so that a thread which acquires finished_ also sees result_
  // and error_. Transfer ends in the same way.
  finished_.store(true, std::memory_order_release);
}

void WebRequest::StartTransfer() {
  GlobalCurlInit();
  // The worker uses a bare this pointer, which holds because the destructor joins the thread
  // before the members go.
  worker_ = std::thread([this] { Transfer(); });
}

void WebRequest::WaitForTransfer() {
  if (worker_.joinable()) worker_.join();
}

void WebRequest::Transfer() {
  CURL* curl = curl_easy_init();
  if (!curl) {
    FailAtOnce("cannot start a transfer");
    return;
  }
  char errbuf[CURL_ERROR_SIZE] = {};
  struct Sink {
    std::string* body;
    bool overflow = false;
  } sink{&body_};
  // Returning fewer bytes than were offered makes curl stop with CURLE_WRITE_ERROR, and the
  // overflow flag records that the size limit was the cause. The plus sign turns the lambda into a
  // plain function pointer, which the variadic curl_easy_setopt needs.
  auto write = +[](char* data, size_t size, size_t n, void* user) -> size_t {
    auto* s = static_cast<Sink*>(user);
    if (s->body->size() + size * n > kMaxBody) {
      s->overflow = true;
      return 0;
    }
    s->body->append(data, size * n);
    return size * n;
  };
  // A nonzero return makes curl abandon the transfer, so an abort ends up as ConnectionError.
  auto progress = +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
  };
  // 1 ms to an hour: curl reads 0 as "no timeout", and NaN or a huge value has no long.
  const double seconds = std::isfinite(timeout_) ? std::clamp(timeout_, 0.001, 3600.0) : 3600.0;
  const long timeoutMs = std::lround(seconds * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Only web addresses: a configured address must not read local files or other schemes.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // Keeps curl from using signals for its timeouts, which do not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // Progress calls are off by default; without this line the callback would not run and abort_
  // would not be noticed during the transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort_);
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode_);
  if (rc == CURLE_OK) {
    // curl reports CURLE_OK for an answer such as 404 as well, so the status is tested here: 404
    // becomes ProtocolError with "HTTP 404", and the body received stays available.
    result_ = responseCode_ >= 400 ? WebResult::ProtocolError : WebResult::Success;
    if (result_ == WebResult::ProtocolError) error_ = "HTTP " + std::to_string(responseCode_);
  } else if (rc == CURLE_WRITE_ERROR && sink.overflow) {
    result_ = WebResult::DataProcessingError;
    error_ = "the answer is larger than " + std::to_string(kMaxBody) + " bytes";
  } else {
    result_ = WebResult::ConnectionError;
    // curl's buffer holds the more precise message but may be left empty, in which case the
    // general text for the code is used.
    error_ = errbuf[0] ? errbuf : curl_easy_strerror(rc);
  }
  curl_easy_cleanup(curl);
  finished_.store(true, std::memory_order_release);
}

void WebRequest::Deliver() {
  if (done_) return;
  // Set before the callback so that a nested Deliver returns at once. Moving the callback out also
  // frees what it captured once it has run, which breaks the cycle if it held the request itself.
  done_ = true;
  if (completed_) {
    auto cb = std::move(completed_);
    try {
      cb(*this);
    } catch (const std::exception& e) {
      Log::Error("web request completion for " + url_ + " failed: " + e.what());
    }
  }
}

}  // namespace truck
