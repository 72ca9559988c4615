// The mirrors' pictures move down below the HUD buttons they would cover, together, and stay
// where their camera put them when nothing is in the way or there is no room below.
#include <gtest/gtest.h>

#include "render/InsetPlacement.h"

namespace truck::render {
namespace {

constexpr int kW = 1280, kH = 720;

UiElement Button(float x, float y, float w, float h) {
  UiElement e;
  e.kind = UiElement::Kind::Button;
  e.rect = {x, y, w, h};
  return e;
}

std::vector<InsetView> Mirrors() {
  // Two pictures side by side at the top centre, 115 px high, from 15 px below the top.
  InsetView left, right;
  left.x = 0.36f, right.x = 0.505f;
  left.w = right.w = 0.135f;
  left.h = right.h = 115.0f / kH;
  left.y = right.y = 1 - (15.0f + 115.0f) / kH;
  return {left, right};
}

float TopPx(const InsetView& v) { return (1 - v.y - v.h) * kH; }

TEST(InsetPlacement, PicturesMoveTogetherBelowTheControlsTheyWouldCover) {
  struct Case {
    const char* what;
    std::vector<UiElement> ui;
    float top;  // px of both pictures' top edge after placing
  };
  UiElement label = Button(480, 20, 100, 40);
  label.kind = UiElement::Kind::Text;
  UiElement off = Button(480, 20, 100, 40);
  off.interactable = false;
  const Case cases[] = {
      {"a button under the left picture", {Button(487, 19, 100, 40)}, 65},
      {"a button under the right one and one the move reaches", {Button(780, 15, 47, 45), Button(700, 120, 40, 30)}, 156},
      {"nothing in the way", {Button(0, 0, 100, 40), Button(1000, 15, 200, 50)}, 15},
      {"text and a switched-off button count for nothing", {label, off}, 15},
      {"no room below", {Button(470, 10, 400, 700)}, 15},
  };
  for (const Case& c : cases) {
    auto insets = Mirrors();
    KeepInsetsClearOfControls(insets, c.ui, kW, kH);
    EXPECT_NEAR(TopPx(insets[0]), c.top, 0.01) << c.what;
    EXPECT_FLOAT_EQ(insets[0].y, insets[1].y) << c.what;
  }
}

}  // namespace
}  // namespace truck::render
