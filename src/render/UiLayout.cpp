/*
 * Computes UI geometry from its arguments alone: the canvas scale, then each rectangle from its
 * parent's, then the element a press reaches. Parents must be resolved before their children.
 */
#include "render/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace truck::render {

float CanvasScaleFactor(const CanvasScaling& s, float screenWidth, float screenHeight) {
  if (s.mode == CanvasScaleMode::ConstantPixelSize) return s.scaleFactor > 0 ? s.scaleFactor : 1;
  if (s.referenceWidth <= 0 || s.referenceHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  const float sx = screenWidth / s.referenceWidth, sy = screenHeight / s.referenceHeight;
  switch (s.match) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending in log space keeps a weight of 0.5 neutral between doubling width and height.
      const float t = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
      // With sx = 2, sy = 0.5 and t = 0.5 this gives 1, where a plain average would give 1.25. The
      // checks above keep both logarithms' inputs positive.
      return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
    }
  }
  return 1;
}

Rect ResolveRect(const Rect& parent, const Anchoring& a, float scale) {
  // Work in the parent's space with y up, then flip back.
  const float minX = parent.w * a.anchorMinX, maxX = parent.w * a.anchorMaxX;
  const float minY = parent.h * a.anchorMinY, maxY = parent.h * a.anchorMaxY;
  const float k = std::max(a.localScale, 0.0f);
  const float w = ((maxX - minX) + a.sizeX * scale) * k, h = ((maxY - minY) + a.sizeY * scale) * k;
  const float refX = minX + (maxX - minX) * a.pivotX, refY = minY + (maxY - minY) * a.pivotY;
  // Subtracting the already scaled size times the pivot keeps the pivot point fixed as localScale
  // changes.
  const float left = refX + a.posX * scale - w * a.pivotX;
  const float bottom = refY + a.posY * scale - h * a.pivotY;
  // With a parent height of 600, bottom = 220 and h = 200, the top edge lies 180 below the
  // parent's top.
  return {parent.x + left, parent.y + parent.h - (bottom + h), w, h};
}

int HitTest(const std::vector<UiElement>& elements, float x, float y) {
  for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements[static_cast<std::size_t>(i)];
    if (!e.raycastTarget || !e.rect.Contains(x, y)) continue;
    // Without a handler, a control takes its own press, while a plain image or text absorbs it and
    // yields -1.
    int h = e.handler >= 0 ? e.handler : (e.kind == UiElement::Kind::Image || e.kind == UiElement::Kind::Text ? -1 : i);
    if (h < 0 || static_cast<std::size_t>(h) >= elements.size()) return -1;
    return elements[static_cast<std::size_t>(h)].interactable ? h : -1;
  }
  return -1;
}

}  // namespace truck::render
