#pragma once
// The device state of one runtime (reachability override, screen flag, vibrations, opened
// addresses) and the web requests in flight.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/WebRequest.h"
#include "runtime/RuntimeSystem.h"

namespace truck {

class Runtime;

class DeviceServices : public RuntimeSystem {
 public:
  explicit DeviceServices(Runtime& runtime) : runtime_(runtime) {}
  ~DeviceServices() override;
  // The services of the current runtime, installed on first use.
  static DeviceServices& Of(Runtime& runtime);
  static DeviceServices& Current();

  static int MachineMemoryMB();           // from /proc/meminfo
  static bool HasNonLoopbackInterfaceUp();
  static std::optional<NetworkReachability> ParseReachability(std::string_view text);

  int memoryMB() const;
  NetworkReachability reachability() const;
  void SetReachabilityOverride(std::optional<NetworkReachability> r) { reachability_ = r; }

  void Vibrate();
  int vibrations() const { return vibrations_; }
  bool screenNeverSleeps = false;
  void OpenURL(std::string_view url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // The windowed build hands addresses to the system browser through this.
  std::function<void(const std::string&)> urlOpener;

  void Track(std::shared_ptr<WebRequest> request);
  std::size_t RequestsInFlight() const { return requests_.size(); }

  void OnFrameEnd(double dt) override;
  void OnQuit() override;

 private:
  Runtime& runtime_;
  std::optional<NetworkReachability> reachability_;
  int vibrations_ = 0;
  std::vector<std::string> openedURLs_;
  std::vector<std::shared_ptr<WebRequest>> requests_;
};

}  // namespace truck
