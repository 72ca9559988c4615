/*
 * Drives the static Device and WebRequest calls and compares their results with DeviceServices,
 * the log and the settings. Overrides go in through Settings::Set, and the fixture clears them, so
 * each test starts from the detected values. The web tests talk to a small server on its own
 * thread, start a request with Get, and then run a frame, because the frame is what delivers the
 * completion. Requests go to loopback addresses, fail on their URL, or run with the offline
 * setting on.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "TestRuntime.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "platform/Rendering.h"
#include "platform/WebRequest.h"
#include "runtime/DeviceServices.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

class DeviceTest : public testing::RuntimeTest {
 protected:
  // Clearing in the destructor also covers a test that an ASSERT ends early. Settings are reached
  // through static calls, so a value left here would carry over into the next test.
  ~DeviceTest() override {
    Settings::Clear("device.memory_mb");
    Settings::Clear("device.reachability");
    Settings::Clear("web.offline");
  }
};

TEST_F(DeviceTest, MemoryIsTheMachinesUnlessASettingNamesATier) {
  const int machine = DeviceServices::MachineMemoryMB();
  EXPECT_GT(machine, 0);
  EXPECT_EQ(Device::SystemMemorySize(), machine);
  Settings::Set("device.memory_mb", "4099");
  EXPECT_EQ(Device::SystemMemorySize(), 4099);
  // Text that is no number falls back to the machine's size and leaves a log line; it is not read
  // as 0.
  Settings::Set("device.memory_mb", "lots");
  EXPECT_EQ(Device::SystemMemorySize(), machine);
  EXPECT_TRUE(Log::Contains("[Device] ignoring device.memory_mb='lots'"));
}

TEST_F(DeviceTest, ReachabilityComesFromTheRunThenTheSettingThenTheInterfaces) {
  using R = NetworkReachability;
  // The expected value depends on the machine running the test: with only the loopback interface
  // up it is NotReachable, otherwise the local network.
  const R detected = DeviceServices::HasNonLoopbackInterfaceUp() ? R::ReachableViaLocalAreaNetwork
                                                                 : R::NotReachable;
  EXPECT_EQ(Device::InternetReachability(), detected);
  const std::vector<std::pair<const char*, R>> settings = {
      {"none", R::NotReachable}, {"carrier", R::ReachableViaCarrierDataNetwork},
      {"lan", R::ReachableViaLocalAreaNetwork}, {"0", R::NotReachable},
      {"1", R::ReachableViaCarrierDataNetwork}, {"2", R::ReachableViaLocalAreaNetwork}};
  // Words and digits are two spellings of the same value, so "carrier" and "1" must agree.
  // IsInternetReachable is false just for NotReachable.
  for (auto [text, expected] : settings) {
    Settings::Set("device.reachability", text);
    EXPECT_EQ(Device::InternetReachability(), expected) << text;
    EXPECT_EQ(Device::IsInternetReachable(), expected != R::NotReachable) << text;
  }
  Settings::Set("device.reachability", "wifi");
  EXPECT_EQ(Device::InternetReachability(), detected);
  // The setting says lan and the call says NotReachable. The call wins, which puts it ahead of the
  // setting.
  Settings::Set("device.reachability", "lan");
  Device::SetInternetReachability(R::NotReachable);
  EXPECT_EQ(Device::InternetReachability(), R::NotReachable);
  EXPECT_FALSE(Device::IsInternetReachable());
}

TEST_F(DeviceTest, VibrateAndOpenUrlAreLoggedAndTheScreenFlagIsKept) {
  Device::Vibrate();
  Device::Vibrate();
  Device::OpenURL("https://example.org/privacy");
  Device::SetScreenNeverSleeps(true);
  // The static Device calls end up in this object, so two Vibrate calls show as a count of 2 here
  // and as two log lines.
  auto& d = DeviceServices::Current();
  EXPECT_EQ(d.vibrations(), 2);
  EXPECT_EQ(Log::Count("[Device] vibrate"), 2u);
  EXPECT_TRUE(Log::Contains("[Device] open URL https://example.org/privacy"));
  EXPECT_EQ(d.openedURLs(), std::vector<std::string>{"https://example.org/privacy"});
  EXPECT_TRUE(Device::ScreenNeverSleeps());
}

// A one-thread HTTP server on the loopback interface: /ok answers 200, /missing 404, /silent
// accepts and never answers.
class TinyServer {
 public:
  TinyServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    // The address was bound with port 0, which lets the kernel choose a free port. This call reads
    // back the number that Url() needs.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread starts last, since Serve() uses the listening socket at once.
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: raise the flag, wait for Serve() to return, and only then close the socket
  // that it polls.
  ~TinyServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Serve() {
    // Connections that get no answer stay open here until the server stops. Closing one would end
    // the client's wait before its own timeout does.
    std::vector<int> held;
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms limit lets the loop look at stop_ again when no client comes. A timeout (0) and
      // an error (-1) both go round once more.
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      std::string req;
      char buf[1024];
      // A request may arrive in several pieces, so reading goes on until the blank line that ends
      // the headers, or until the client closes.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      std::string reply;
      // rfind with position 0 tests only the start of the request. The space after the path makes
      // the match exact, so "GET /okay " would not count as /ok.
      if (req.rfind("GET /ok ", 0) == 0)
        reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
      else if (req.rfind("GET /missing ", 0) == 0)
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      // Paths other than the two above leave the reply empty, so they behave like /silent.
      if (reply.empty()) {
        held.push_back(c);
        continue;
      }
      (void)!write(c, reply.data(), reply.size());
      close(c);
    }
    for (int c : held) close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Takes a free loopback port from the kernel, reads its number and closes the socket without ever
// listening on it. This gives the test a port where a connection is refused.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

TEST_F(DeviceTest, WebGetCompletesOnTheMainThreadAtAFrameWithItsOutcome) {
  TinyServer server;
  struct Case {
    std::string url;
    double timeout;
    WebResult result;
    long code;
    std::string body;
  };
  // A 404 is still an HTTP answer, so it keeps its code and counts as a protocol error. Without an
  // answer the code is 0 and the result a connection error, be it a timeout, a refused port, a
  // file URL or malformed text. The silent case uses 0.2 seconds to keep the wait short.
  const std::vector<Case> cases = {
      {server.Url("/ok"), 5, WebResult::Success, 200, "hello"},
      {server.Url("/missing"), 5, WebResult::ProtocolError, 404, ""},
      {server.Url("/silent"), 0.2, WebResult::ConnectionError, 0, ""},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5, WebResult::ConnectionError, 0, ""},
      {"file:///etc/hostname", 5, WebResult::ConnectionError, 0, ""},
      {"not a url", 5, WebResult::ConnectionError, 0, ""},
  };
  const auto mainThread = std::this_thread::get_id();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    int calls = 0;
    auto r = WebRequest::Get(c.url, c.timeout, [&](WebRequest& done) {
      ++calls;
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_TRUE(done.isDone());
    });
    // Even a URL that can't work must not complete inside Get, so a caller can store the returned
    // request before its callback runs.
    EXPECT_FALSE(r->isDone()) << "completion waits for a frame";
    EXPECT_EQ(r->result(), WebResult::InProgress);
    // One frame has to be enough for each case, including the one that ends by timeout.
    runtime.Frame();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->result(), c.result) << ToString(r->result()) << " " << r->error();
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_EQ(r->text(), c.body);
    // The error text is empty exactly on success, so the 404 must carry one as well.
    EXPECT_EQ(r->error().empty(), c.result == WebResult::Success);
  }
}

TEST_F(DeviceTest, OfflineSettingFailsEveryRequestWithAConnectionError) {
  Settings::Set("web.offline", "1");
  auto r = WebRequest::Get("http://example.org/", 5);
  runtime.Frame();
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), WebResult::ConnectionError);
}

// A completion runs inside the frame's system hooks; services it touches for the first time are
// installed right then, which must not disturb the walk over the systems.
TEST_F(DeviceTest, ACompletionMayUseServicesNotInstalledYet) {
  // With the offline setting the request fails without a server, yet its callback still runs,
  // which is all this test needs.
  Settings::Set("web.offline", "1");
  bool ran = false;
  WebRequest::Get("http://example.org/", 5, [&](WebRequest&) {
    AudioListener::SetVolume(0.5f);
    PrefsStore::SetInt("probe", 1);
    ran = true;
  });
  RenderSettings::Get().fog = true;  // a service installed after the device one
  runtime.Frame();
  runtime.Frame();
  EXPECT_TRUE(ran);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_EQ(PrefsStore::GetInt("probe"), 1);
}

}  // namespace
}  // namespace truck
