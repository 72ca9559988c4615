/*
 * Checks the path from canvas settings to screen rectangles to pointer hits. CanvasScaleFactor
 * turns a screen size into a scale k, ResolveRect applies k and the anchors to a parent rectangle,
 * and HitTest picks the element that gets a press. The last test runs a whole scene through the UI
 * bridge and compares the collected rectangles with hand-derived ones. Anchors and offsets count
 * upwards from the bottom, while resolved rectangles count downwards from the top-left corner, so
 * vertical signs flip between the two.
 */
#include "render/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "SceneText.h"
#include "TestRuntime.h"
#include "render/Bridges.h"

namespace truck::render {
namespace {

struct ScaleCase {
  const char* name;
  ScreenMatchMode match;
  float weight;
  float screenW, screenH;
  float expected;
};

// Reference 1920x1080 on a 16:9, a 4:3 and a 21:9 screen.
TEST(UiCanvasScaling, FactorForEachModeAtThreeAspectRatios) {
  // Expand takes the smaller of the width and height ratios and Shrink the larger: at 1024x768
  // these are 0.533 and 0.711. MatchWidthOrHeight blends the two in log2 space, with weight 0 for
  // width and 1 for height. At 2560x1080 the ratios are 1.333 and 1, so weight 0.75 gives 2^(0.25
  // * log2(1.333)), about 1.075.
  const ScaleCase cases[] = {
      {"expand 16:9", ScreenMatchMode::Expand, 0, 1280, 720, 2.0f / 3},
      {"expand 4:3", ScreenMatchMode::Expand, 0, 1024, 768, 1024.0f / 1920},
      {"expand 21:9", ScreenMatchMode::Expand, 0, 2560, 1080, 1.0f},
      {"shrink 4:3", ScreenMatchMode::Shrink, 0, 1024, 768, 768.0f / 1080},
      {"shrink 21:9", ScreenMatchMode::Shrink, 0, 2560, 1080, 2560.0f / 1920},
      {"width 4:3", ScreenMatchMode::MatchWidthOrHeight, 0, 1024, 768, 1024.0f / 1920},
      {"height 4:3", ScreenMatchMode::MatchWidthOrHeight, 1, 1024, 768, 768.0f / 1080},
      {"0.75 21:9", ScreenMatchMode::MatchWidthOrHeight, 0.75f, 2560, 1080,
       std::exp2(std::log2(2560.0f / 1920) * 0.25f)},
      {"0.5 16:9 is exact", ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1280, 720, 2.0f / 3},
  };
  for (const auto& c : cases) {
    CanvasScaling s;
    s.match = c.match;
    s.matchWidthOrHeight = c.weight;
    EXPECT_NEAR(CanvasScaleFactor(s, c.screenW, c.screenH), c.expected, 1e-4f) << c.name;
  }
  // In constant pixel size mode the screen size plays no part; the factor is returned as set.
  CanvasScaling constant;
  constant.mode = CanvasScaleMode::ConstantPixelSize;
  constant.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(CanvasScaleFactor(constant, 640, 480), 1.5f);
}

TEST(UiCanvasScaling, AnchoredRectsHoldTheirCornersAtEveryAspect) {
  // A 200x80 button anchored to the bottom-right corner, 20 units in, and a stretched top bar.
  Anchoring corner;
  // Anchor and pivot both name the bottom-right corner, so the offset moves that corner itself: 20
  // units left and 20 up. At 1280x720, k is 2/3 and the right edge lies at 1280 - 13.33 = 1266.67.
  corner.anchorMinX = corner.anchorMaxX = 1;
  corner.anchorMinY = corner.anchorMaxY = 0;
  corner.pivotX = 1;
  corner.pivotY = 0;
  corner.posX = -20;
  corner.posY = 20;
  corner.sizeX = 200;
  corner.sizeY = 80;
  Anchoring bar;
  bar.anchorMinX = 0;
  bar.anchorMaxX = 1;
  bar.anchorMinY = bar.anchorMaxY = 1;
  bar.pivotY = 1;
  // Between separate anchors the size is added to the anchored span, so 0 means exactly the full
  // width, not an empty bar.
  bar.sizeX = 0;
  bar.sizeY = 100;
  CanvasScaling s;  // expand against 1920x1080
  for (auto [w, h] : {std::pair{1280.0f, 720.0f}, {1024.0f, 768.0f}, {2520.0f, 1080.0f}}) {
    const float k = CanvasScaleFactor(s, w, h);
    const Rect screen{0, 0, w, h};
    Rect b = ResolveRect(screen, corner, k);
    EXPECT_NEAR(b.x + b.w, w - 20 * k, 1e-3f) << w << "x" << h;
    EXPECT_NEAR(b.y + b.h, h - 20 * k, 1e-3f);
    EXPECT_NEAR(b.w, 200 * k, 1e-3f);
    Rect top = ResolveRect(screen, bar, k);
    EXPECT_NEAR(top.x, 0, 1e-3f);
    EXPECT_NEAR(top.w, w, 1e-3f);
    EXPECT_NEAR(top.y, 0, 1e-3f);
    EXPECT_NEAR(top.h, 100 * k, 1e-3f);
  }
}

// A handler of 0 or more is the index of the element that receives the press instead of this one,
// as the label in the hit test does for its button. It is an index into the list, so reordering
// that list means updating it.
UiElement Element(UiElement::Kind kind, Rect r, bool interactable = true, int handler = -1) {
  UiElement e;
  e.kind = kind;
  e.rect = r;
  e.interactable = interactable;
  e.handler = handler;
  return e;
}

TEST(UiHitTest, OnlyTheTopmostElementUnderThePointerGetsThePress) {
  using K = UiElement::Kind;
  // List order is drawing order, so later entries lie on top. HitTest returns the index of the
  // element to press, or -1 if the topmost hit takes no click; it does not go on to look for a
  // button underneath.
  std::vector<UiElement> ui = {
      Element(K::Image, {0, 0, 400, 300}),           // 0 background panel
      Element(K::Button, {10, 10, 100, 40}),         // 1 button
      Element(K::Text, {10, 10, 100, 40}, true, 1),  // 2 its label, on top: passes to 1
      Element(K::Button, {200, 10, 100, 40}, false), // 3 not interactable
      Element(K::Button, {50, 100, 100, 100}),       // 4 behind the overlay below
      Element(K::Image, {0, 90, 400, 200}),          // 5 full-width overlay panel
  };
  ui[5].color = {0, 0, 0, 0.5f};
  struct Case {
    float x, y;
    int expected;
    const char* why;
  };
  // Rectangles include their near edges but not their far ones. The button spans x from 10 up to
  // 110, so 109.9 presses it, while 110 falls through to the background panel and gives -1.
  const Case cases[] = {
      {20, 20, 1, "a press on the label reaches its button"},
      {250, 20, -1, "a non-interactable button swallows the press"},
      {100, 150, -1, "an overlay panel blocks the button behind it"},
      {350, 50, -1, "the background panel takes no click"},
      {500, 500, -1, "outside every element"},
      {109.9f, 49.9f, 1, "inside the far edge"},
      {110, 20, -1, "the right edge is outside"},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(ui, c.x, c.y), c.expected) << c.why;
  ui[5].raycastTarget = false;  // an overlay that lets presses through
  EXPECT_EQ(HitTest(ui, 100, 150), 4);
}

// A HUD written as a scene file, laid out by the window's UI bridge: the corner and edge pieces
// stay on the window's edges at every aspect, a stretched bar follows the width, and a rectangle
// with no anchors keeps today's centre-relative place.
constexpr const char* kHudScene = R"({"objects": [
  {"name": "Canvas", "components": [ {"CanvasScaler": {"referenceResolution": [1920, 1080],
                                                       "screenMatchMode": "Expand"}} ],
   "children": [
    {"name": "Pause", "components": [ {"UIRect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                  "anchoredPosition": [-20, -20], "size": [120, 120]}},
                                      {"Button": {}} ]},
    {"name": "Gas", "components": [ {"UIRect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                "anchoredPosition": [-40, 40], "size": [200, 300]}},
                                    {"Button": {}} ]},
    {"name": "Speed", "components": [ {"UIRect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                                  "anchoredPosition": [0, 10], "size": [300, 100]}},
                                      {"Image": {}} ]},
    {"name": "TopBar", "components": [ {"UIRect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                   "size": [-40, 80]}}, {"Image": {}} ],
     "children": [
      {"name": "Coins", "components": [ {"UIRect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                    "anchoredPosition": [10, 0], "size": [150, 60]}},
                                        {"Image": {}} ]} ]},
    {"name": "Dim", "components": [ {"UIRect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                    {"Image": {"raycastTarget": false}} ]},
    {"name": "Old", "transform": {"position": [0, 100, 0]},
     "components": [ {"UIRect": {"size": [240, 60]}}, {"Button": {}} ]}
  ]}
]})";

using UiAnchors = testing::RuntimeTest;
// Loads the scene once and lays it out for three window sizes, so the same objects must follow the
// window without being reloaded.
TEST_F(UiAnchors, SceneHudSticksToTheWindowEdgesAt16by9And4by3And21by9) {
  testing::AddSceneText(runtime, "Hud", kHudScene, "hud.json");
  ASSERT_TRUE(runtime.LoadNow("Hud"));
  auto bridge = MakeBridge("ui");
  ASSERT_NE(bridge, nullptr);
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {2520, 1080}}) {
    std::vector<UiElement> ui;
    bridge->CollectUi(runtime, w, h, ui);
    // Rectangles are looked up by object name, so names in the scene must stay unique: a second
    // element of the same name would overwrite the first.
    std::map<std::string, Rect> at;
    for (const UiElement& e : ui)
      at[static_cast<const Component*>(e.source)->gameObject().name()] = e.rect;
    const float k = std::min(w / 1920.0f, h / 1080.0f);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto expect = [&](const char* name, Rect r) {
      // A failed ASSERT leaves only this lambda, so the remaining pieces are still checked. It
      // also keeps the lookup below from adding an empty rectangle for a missing name.
      ASSERT_TRUE(at.count(name)) << name;
      const Rect got = at[name];
      EXPECT_NEAR(got.x, r.x, 0.01f) << name << " " << size;
      EXPECT_NEAR(got.y, r.y, 0.01f) << name << " " << size;
      EXPECT_NEAR(got.w, r.w, 0.01f) << name << " " << size;
      EXPECT_NEAR(got.h, r.h, 0.01f) << name << " " << size;
    };
    // The right edge sits 20 units in and the piece is 120 wide, so its left edge is at W - 140k.
    // At 1280x720 that is 1280 - 93.33 = 1186.67.
    expect("Pause", {W - 140 * k, 20 * k, 120 * k, 120 * k});
    expect("Gas", {W - 240 * k, H - 340 * k, 200 * k, 300 * k});
    expect("Speed", {W / 2 - 150 * k, H - 110 * k, 300 * k, 100 * k});
    // A size of -40 on a stretched axis makes the bar 40 units narrower than the window; the
    // centred pivot splits that into 20 on each side.
    expect("TopBar", {20 * k, 0, W - 40 * k, 80 * k});
    // Coins is placed within TopBar, not the window: 20 + 10 units from the left, and (80 - 60) /
    // 2 = 10 from the top of the 80-unit bar.
    expect("Coins", {30 * k, 10 * k, 150 * k, 60 * k});
    // Switching off raycastTarget affects presses only; the element is still collected and fills
    // the window.
    expect("Dim", {0, 0, W, H});
    // Without anchors the position counts from the window's centre. The middle lies 100 units
    // above it, and half the height of 60 puts the top edge at 130.
    expect("Old", {W / 2 - 120 * k, H / 2 - 130 * k, 240 * k, 60 * k});
  }
}

}  // namespace
}  // namespace truck::render
