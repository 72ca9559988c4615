// The simulated advert network on screen: banners as labelled rectangles where the game placed
// them, and the full-screen advert over everything with its close button (after the count for
// the rewarded kinds). In the window a full-screen advert waits for that button.
#include <algorithm>

#include "render/Bridges.h"
#include "runtime/PlayerInput.h"
#include "runtime/Runtime.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck::render {
namespace {

class AdsBridge : public Bridge {
 public:
  void CollectAds(Runtime& rt, int width, int height, std::vector<AdView>& out) override {
    ads::SimulatedAdNetwork* net = ads::SimulatedAdNetwork::Of(rt);
    if (!net) return;
    if (!interactive_) {
      net->SetInteractive(true);
      interactive_ = true;
    }
    const auto& profile = net->profile();
    // Density-independent pixels to window pixels, with the profile's screen as reference.
    const float dp = std::min(static_cast<float>(width) / std::max(1, profile.screenWidth),
                              static_cast<float>(height) / std::max(1, profile.screenHeight));
    std::uint64_t id = 1;
    for (const auto& b : net->Banners()) {
      ++id;
      if (!b.visible || !b.loaded) continue;
      const float w = b.size.width == AdsSdk::AdSize::kFullWidth || b.size.width <= 0
                          ? static_cast<float>(width)
                          : std::min(static_cast<float>(width), b.size.width * dp);
      const float h = std::max(1, b.size.height) * dp;
      float x = (width - w) / 2, y = 0;
      using P = AdsSdk::AdPosition;
      switch (b.position) {
        case P::Top: break;
        case P::Bottom: y = height - h; break;
        case P::TopLeft: x = 0; break;
        case P::TopRight: x = width - w; break;
        case P::BottomLeft: x = 0; y = height - h; break;
        case P::BottomRight: x = width - w; y = height - h; break;
        case P::Center: y = (height - h) / 2; break;
      }
      AdView v;
      v.label = "banner " + std::to_string(b.size.width) + "x" + std::to_string(b.size.height);
      v.rect = {x, y, w, h};
      v.id = id;
      out.push_back(v);
    }
    if (auto shown = net->OnScreen()) {
      AdView v;
      v.fullScreen = true;
      v.id = 1;
      v.label = std::string(ads::FormatName(shown->format)) + " advert";
      const bool rewarded = shown->format == ads::Format::Rewarded || shown->format == ads::Format::RewardedInterstitial;
      if (rewarded && !shown->closeAvailable) {
        const double shownFor = rt.clock().Seconds() - shown->since;
        v.closeInSeconds = std::max(0.01, profile.formats[static_cast<int>(shown->format)].displaySeconds - shownFor);
      }
      out.push_back(v);
    }
  }

  void CloseAd(Runtime& rt, std::uint64_t id) override {
    if (id != 1) return;
    if (ads::SimulatedAdNetwork* net = ads::SimulatedAdNetwork::Of(rt))
      if (net->CloseShownAd()) RecordInput("ads close");
  }

 private:
  bool interactive_ = false;
};

const bool registered = RegisterBridge("ads", [] { return std::make_unique<AdsBridge>(); });

}  // namespace
}  // namespace truck::render
