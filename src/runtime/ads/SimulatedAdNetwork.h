#pragma once
// The advert network behind the SDK layer: a simulation driven by content/ad_network.json.
// Fill, latency, failures, paid values and consent are drawn from one seeded generator and all
// timing runs on the runtime's clock, so a headless run repeats exactly.
//
// Completions and events are queued and delivered at the end of a frame (main thread).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/AdsSdk.h"
#include "runtime/RuntimeSystem.h"

namespace truck {
class Runtime;
}

namespace truck::ads {

enum class Format { Banner = 0, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
constexpr int kFormatCount = 5;
const char* FormatName(Format f);  // "banner", "interstitial", ... as in the profile file
bool ParseFormat(const std::string& name, Format& out);

// Behaviour of one format. Times in real seconds, eCPM in currency units per 1000 impressions.
struct FormatProfile {
  double fillRate = 1.0;            // [0, 1] chance that a load fills
  double latencyMin = 0.5;          // s
  double latencyMax = 1.5;          // s
  double ecpmMin = 0.5;             // currency per mille
  double ecpmMax = 5.0;
  double showFailureRate = 0.0;     // [0, 1] chance that showing a loaded advert fails
  double displaySeconds = 5.0;      // s on screen before it closes (headless) or offers a close
  double watchedToEnd = 1.0;        // [0, 1] chance a rewarded advert is watched to the reward
};

struct ConsentProfile {
  bool required = true;             // the user's region needs a consent choice
  std::string formResult = "obtained";  // "obtained", "dismissed" or "error"
  double latency = 0.3;             // s for an update or a form
  std::optional<AdsSdk::Consent::FormError> updateError;  // the update fails with this
};

struct NetworkProfile {
  std::uint64_t seed = 1;
  std::array<FormatProfile, kFormatCount> formats{};
  std::string currency = "USD";
  AdsSdk::AdError loadFailure{3, "simulated.ads", "No fill.", ""};
  AdsSdk::AdError showFailure{1, "simulated.ads", "The ad could not be shown.", ""};
  double initSeconds = 0.5;
  bool initFails = false;
  std::vector<std::pair<std::string, bool>> adapters{{"SimulatedNetwork", true}};
  ConsentProfile consent;
  int screenWidth = 1280;           // dp, for full-width adaptive banners
  int screenHeight = 720;
  // Unit identifiers that always fill and never fail at random.
  std::vector<std::string> testUnits;

  // Reads a profile; fields missing from the file keep the defaults above. Throws
  // std::runtime_error naming the field on a wrong type or an out-of-range value.
  static NetworkProfile FromJson(const std::string& text);
  static NetworkProfile FromFile(const std::string& path);
};

// The published test units: they belong to this network.
const std::vector<std::string>& PublishedTestUnits();

class SimulatedAdNetwork : public RuntimeSystem {
 public:
  struct Core;  // shared with the advert objects, which may outlive the runtime

  explicit SimulatedAdNetwork(Runtime& runtime, NetworkProfile profile = {});
  ~SimulatedAdNetwork() override;

  static SimulatedAdNetwork* Of(Runtime& runtime);
  static SimulatedAdNetwork* Current();  // of the current runtime, or nullptr

  void OnFrameEnd(double dt) override;
  void OnApplicationPause(bool paused) override;

  const NetworkProfile& profile() const;
  Core& core() { return *core_; }
  std::weak_ptr<Core> coreHandle() const;

  // --- operator controls (scripts, tests, the window's close button) ---
  // Closes the full-screen advert on screen; a rewarded one earns its reward first.
  bool CloseShownAd();
  // Closes it before the reward is earned.
  bool SkipShownAd();
  // The next load (of `format`, or of any format) fails with the profile's load failure.
  void FailNextLoad(std::optional<Format> format = std::nullopt);
  // The next show of a loaded full-screen advert fails to open.
  void FailNextShow();
  // While interactive, a full-screen advert stays up until CloseShownAd (the window's button).
  void SetInteractive(bool on);

  // --- inspection ---
  struct ShownAd {
    Format format;
    std::string unit;
    double since;          // clock seconds
    bool rewardEarned;
    bool closeAvailable;
  };
  std::optional<ShownAd> OnScreen() const;
  struct BannerState {
    std::string unit;
    AdsSdk::AdSize size;
    AdsSdk::AdPosition position;
    bool visible;
    bool loaded;
  };
  std::vector<BannerState> Banners() const;  // live views, in creation order
  int LoadsStarted(Format f) const;
  // What each format met so far: loads asked for, loads filled, paid impressions and their value.
  struct FormatStats {
    int requested = 0, filled = 0, shown = 0;
    long long revenueMicros = 0;
  };
  FormatStats Stats(Format f) const;
  AdsSdk::Consent::ConsentStatus ConsentStatus() const;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace truck::ads
