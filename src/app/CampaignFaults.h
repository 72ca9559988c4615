#pragma once
// Faults a campaign meets at seeded moments. SPEC is a comma-separated list of kinds, or "all":
//   no-fill      the next advert load of any format finds no fill
//   load-fail    the next load of one format fails
//   show-fail    the next show of a loaded full-screen advert fails to open
//   config-fail  remote-config fetches fail (the whole run)
//   throttle     remote-config fetches are throttled (the whole run)
//   pending      remote-config fetches never complete (the whole run)
//   network      the network drops and returns a while later
//   focus        the application loses focus and gets it back
//   pause        the application is paused and resumed (to the background and back)
// The run-wide remote-config kinds exclude each other; the first one listed wins. Each fault is
// a script command line (`ads fail-next-load`, `network none`, ...), the operator's own controls.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace truck {

class CampaignFaults {
 public:
  // Tuning.
  double meanGap = 40;    // s of clock time between two faults, on average
  double outageMin = 3;   // s a dropped network, a lost focus or a pause lasts, at least
  double outageMax = 30;  // s at most

  static const std::vector<std::string>& Kinds();
  // Empty when `spec` is valid, else the usage error.
  static std::string Check(const std::string& spec);

  CampaignFaults() = default;
  CampaignFaults(const std::string& spec, std::uint64_t seed);

  // The remote-config fetch fault this campaign runs under ("fail", "throttle", "pending"), or empty.
  const std::string& remoteConfigFetch() const { return remoteConfig_; }
  bool any() const { return !kinds_.empty() || !remoteConfig_.empty(); }

  // The command lines due at clock time `now` (seconds).
  std::vector<std::string> Due(double now);
  // The lines that end an outage under way (network back, focus back, resumed).
  std::vector<std::string> Settle();

  // How many of each kind were injected.
  const std::map<std::string, int>& injected() const { return injected_; }

 private:
  std::vector<std::string> Start(const std::string& kind, double now);
  double Uniform(double lo, double hi);

  std::vector<std::string> kinds_;  // the kinds injected at moments
  std::string remoteConfig_;
  std::mt19937_64 rng_;
  double next_ = -1;        // clock time of the next fault
  double outageEnds_ = -1;  // clock time when the outage under way ends
  std::string outage_;      // its kind
  std::map<std::string, int> injected_;
};

}  // namespace truck
