#pragma once
// Whether a screen point (pixels, origin lower-left, as the pointer reports it) falls inside a
// UI rectangle, laid out on its canvas for the pointer's screen. Inside: from the left edge up to
// but excluding the right edge, and likewise from the bottom.
#include "platform/UI.h"
#include "platform/Vec2.h"

namespace truck::pointer_area {

bool Contains(const UIRect& rect, Vec2 screenPoint);

}  // namespace truck::pointer_area
