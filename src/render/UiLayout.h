#pragma once
// The screen-space side of UI: canvas scaling against a reference resolution, anchored rectangle
// placement, and which element a click or touch reaches. Pure functions, no OpenGL.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "render/Font.h"

namespace truck::render {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin top-left, y down
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

struct CanvasScaling {
  CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
  float referenceWidth = 1920, referenceHeight = 1080;
  ScreenMatchMode match = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // [0, 1]: 0 follows the width, 1 the height
  float scaleFactor = 1;         // ConstantPixelSize only
};

// Canvas units to pixels.
float CanvasScaleFactor(const CanvasScaling& s, float screenWidth, float screenHeight);

// An anchored rectangle in its parent's space, with the usual meaning: anchors and pivot in
// [0, 1] of the parent (y up), position of the pivot from the anchor reference point, size added
// to the anchors' span. Parent and result are in pixels with y down; `scale` is the canvas factor.
// `localScale` then scales the placed rectangle about its pivot (a pop-up growing in place).
struct Anchoring {
  float anchorMinX = 0.5f, anchorMinY = 0.5f, anchorMaxX = 0.5f, anchorMaxY = 0.5f;
  float pivotX = 0.5f, pivotY = 0.5f;
  float posX = 0, posY = 0;       // canvas units, y up
  float sizeX = 100, sizeY = 100;  // canvas units
  float localScale = 1;
};
Rect ResolveRect(const Rect& parent, const Anchoring& a, float scale);

// A label too long for its rectangle shrinks down to this share of its own size, no further.
inline constexpr float kMinTextFitScale = 0.6f;
// A control's label sits this share of the control's smaller side inside each of its edges.
inline constexpr float kLabelInset = 0.1f;

// One drawn UI element, in draw order (later elements are on top).
struct UiElement {
  enum class Kind { Image, Text, Button, Slider, Toggle, InputField };
  Kind kind = Kind::Image;
  Rect rect;
  Color color = Color::White();
  std::string texture;  // image texture name; empty: solid colour
  float angle = 0;      // degrees an image is turned about its centre, + anticlockwise on screen
  // Text (also a button's or an input's own label).
  std::string text;
  Color textColor = Color::Black();
  TextSettings textSettings;
  // Interaction.
  bool raycastTarget = true;
  bool interactable = true;
  int handler = -1;  // index of the element that takes this one's clicks (a button for its label)
  // Looks of buttons, toggles, sliders and inputs.
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 1};  // greyed, but as opaque as the control: nothing shows through
  float value = 0;        // slider: normalised [0, 1]
  bool isOn = false;      // toggle
  std::string placeholder;  // input field shown while `text` is empty
  const void* source = nullptr;  // the scene component behind this element
};

// Index of the element that a press at (x, y) reaches, or -1. The topmost raycast target under
// the point takes the press (a panel in front blocks what lies behind it); the press goes to its
// handler, and a handler that is not interactable swallows it.
int HitTest(const std::vector<UiElement>& elements, float x, float y);

}  // namespace truck::render
