#pragma once
// Where the boot scene's banner slots show in the window, placed as the window places banners
// (the advert network's screen is 1280x720 dp), for layout tests.
#include <algorithm>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestRuntime.h"
#include "runtime/SceneLoader.h"
#include "ads/AdmobManager.h"
#include "platform/AdsSdk.h"
#include "render/UiLayout.h"

namespace truck::testing {

struct Screen {
  int w, h;
};
inline constexpr Screen kScreens[] = {{1920, 1080}, {1024, 768}, {2560, 1080}};  // 16:9, 4:3, 21:9

inline const nlohmann::json* FindAdvertManager(const nlohmann::json& j) {
  if (j.is_object()) {
    if (auto it = j.find("AdmobManager"); it != j.end()) return &*it;
    for (const auto& [key, v] : j.items())
      if (const nlohmann::json* m = FindAdvertManager(v)) return m;
  } else if (j.is_array()) {
    for (const auto& v : j)
      if (const nlohmann::json* m = FindAdvertManager(v)) return m;
  }
  return nullptr;
}

// Banner slot `slot` of the boot scene's advert manager on screen `s`; empty when it has none.
inline render::Rect BootBanner(const Screen& s, int slot) {
  std::ifstream in(truck::ContentDir() / "scenes" / "Boot.json");
  const nlohmann::json boot = nlohmann::json::parse(in);
  const nlohmann::json* manager = FindAdvertManager(boot);
  if (!manager || static_cast<int>(manager->at("_BannerAdUnit").size()) <= slot) return {};
  const nlohmann::json& unit = manager->at("_BannerAdUnit").at(slot);
  _bannerAd banner;
  banner.adSize = static_cast<BannerAdSize>(unit.value("adSize", 0));
  const AdsSdk::AdSize size = banner._AdSize();
  const float dp = std::min(s.w / 1280.0f, s.h / 720.0f);
  const float w = std::min(static_cast<float>(s.w), size.width * dp), h = size.height * dp;
  using P = AdsSdk::AdPosition;
  const auto at = static_cast<P>(unit.value("_AdPosition", 0));
  const bool bottom = at == P::Bottom || at == P::BottomLeft || at == P::BottomRight;
  const float x = at == P::TopLeft || at == P::BottomLeft     ? 0
                  : at == P::TopRight || at == P::BottomRight ? s.w - w
                                                               : (s.w - w) / 2;
  const float y = bottom ? s.h - h : at == P::Center ? (s.h - h) / 2 : 0;
  return {x, y, w, h};
}

// Every banner slot of the boot scene.
inline std::vector<render::Rect> BootBanners(const Screen& s) {
  std::vector<render::Rect> out;
  for (int slot = 0;; ++slot) {
    const render::Rect r = BootBanner(s, slot);
    if (r.w <= 0) return out;
    out.push_back(r);
  }
}

inline bool Apart(const render::Rect& a, const render::Rect& b) {
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

}  // namespace truck::testing
