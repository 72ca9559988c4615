#include "menus/PointerArea.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/Pointer.h"

namespace truck::pointer_area {

namespace {
struct Box {
  float x, y, w, h;  // canvas units, origin lower-left
};

// `r` placed in its parent's box, as UIRect describes its fields.
Box Place(const Box& parent, const UIRect& r) {
  const float ax0 = parent.x + parent.w * r.anchorMin.x, ax1 = parent.x + parent.w * r.anchorMax.x;
  const float ay0 = parent.y + parent.h * r.anchorMin.y, ay1 = parent.y + parent.h * r.anchorMax.y;
  const float w = (ax1 - ax0) + r.size.x, h = (ay1 - ay0) + r.size.y;
  // The object's local position adds to the anchored one, as the UI draws it.
  const Vec3 local = r.gameObject().transform().localPosition();
  const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.anchoredPosition.x + local.x;
  const float py = ay0 + (ay1 - ay0) * r.pivot.y + r.anchoredPosition.y + local.y;
  return {px - r.pivot.x * w, py - r.pivot.y * h, w, h};
}
}  // namespace

bool Contains(const UIRect& rect, Vec2 screenPoint) {
  // The rectangles from the canvas down to `rect`.
  std::vector<const UIRect*> chain;
  const CanvasScaler* canvas = nullptr;
  for (const GameObject* o = &rect.gameObject(); o; o = o->parent()) {
    if ((canvas = o->GetComponent<CanvasScaler>())) break;
    if (const UIRect* r = o->GetComponent<UIRect>()) chain.push_back(r);
  }
  const Vec2 screen = Pointer::ScreenSize();
  const float scale = canvas ? canvas->ScaleFactorFor(screen) : 1.0f;
  const Vec2 size = canvas ? canvas->CanvasSizeFor(screen) : screen;
  Box box{0, 0, size.x, size.y};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) box = Place(box, **it);
  const float px = screenPoint.x / scale, py = screenPoint.y / scale;
  return px >= box.x && px < box.x + box.w && py >= box.y && py < box.y + box.h;
}

}  // namespace truck::pointer_area
