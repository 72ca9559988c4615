#include "render/InsetPlacement.h"

#include <algorithm>

namespace truck::render {

namespace {
constexpr float kClearance = 6;  // px between a control and the pictures below it
}

void KeepInsetsClearOfControls(std::vector<InsetView>& insets, const std::vector<UiElement>& ui, int width, int height) {
  if (insets.empty() || width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The pictures as one band (they sit side by side), in pixels from the top.
  float left = w, right = 0, top = h, bottom = 0;
  for (const InsetView& v : insets) {
    left = std::min(left, v.x * w);
    right = std::max(right, (v.x + v.w) * w);
    top = std::min(top, (1 - v.y - v.h) * h);
    bottom = std::max(bottom, (1 - v.y) * h);
  }
  // Pushed below each control it meets, until it meets none (a control it reaches by moving is
  // cleared too).
  float shift = 0;
  for (bool moved = true; moved;) {
    moved = false;
    for (const UiElement& e : ui) {
      if (e.kind == UiElement::Kind::Image || e.kind == UiElement::Kind::Text || !e.interactable) continue;
      const Rect& r = e.rect;
      const bool meets = r.x < right && r.x + r.w > left && r.y < bottom + shift && r.y + r.h > top + shift;
      if (!meets) continue;
      shift = r.y + r.h + kClearance - top;
      moved = true;
    }
    if (bottom + shift > h) return;  // no room below: leave them where their camera put them
  }
  for (InsetView& v : insets) v.y -= shift / h;
}

}  // namespace truck::render
