#pragma once
// User-interface elements: rectangles, canvas scaling, buttons, texts, images, sliders, text
// inputs, toggles and pointer-event entries. Each is a component on a scene object; the scene
// files bind their fields by the names below.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"
#include "platform/Vec2.h"

namespace truck {

// A call bound in the scene data: {"target": "Path#Class", "op": "Name", "arg": value}. Without
// "#Class" the target is the first component of the object that has the operation. Without "arg"
// a one-argument operation receives the event's value (a slider's value, an input's text).
struct SceneCall {
  Ref<Component> target;
  std::string operation;
  OpArg argument;
  bool hasArgument = false;
  // Calls the operation; a missing target or a failing operation is logged.
  void Call(const OpArg& eventValue) const;
};

template <>
struct FieldTraits<SceneCall> {
  static void Read(FieldReader& r, SceneCall& call);
};

namespace detail {
inline OpArg ToOpArg() { return {}; }
inline OpArg ToOpArg(float v) { return v; }
inline OpArg ToOpArg(bool v) { return v; }
inline OpArg ToOpArg(int v) { return v; }
inline OpArg ToOpArg(const std::string& v) { return v; }
}  // namespace detail

// An event with the calls bound in the scene data and the listeners added at run time. Removing
// "all" listeners removes only the run-time ones, as game code relinks buttons it set up itself.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener f) {
    listeners_.push_back({nextId_, std::move(f)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int RuntimeListenerCount() const { return static_cast<int>(listeners_.size()); }
  int SceneCallCount() const { return static_cast<int>(sceneCalls.size()); }

  // Scene-bound calls first, then run-time listeners, each in the order added. A failing
  // listener is logged and the others still run.
  void Invoke(Args... args) const {
    const OpArg value = detail::ToOpArg(args...);
    const auto calls = sceneCalls;
    for (const auto& c : calls) c.Call(value);
    const auto listeners = listeners_;
    for (const auto& [id, f] : listeners) {
      try {
        f(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("UI listener failed: ") + e.what());
      }
    }
  }

  std::vector<SceneCall> sceneCalls;  // from the scene data

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

template <class... Args>
struct FieldTraits<UIEvent<Args...>> {
  static void Read(FieldReader& r, UIEvent<Args...>& e) { ReadField(r, e.sceneCalls); }
};

// A rectangle in its parent's UI space (canvas units, y up). `anchorMin` / `anchorMax` are points
// of the parent's rectangle (0..1 on each axis, (0, 0) its lower-left corner): equal anchors pin
// the rectangle to that point of the parent (a corner, an edge's middle, the centre); different
// anchors stretch it with the parent along that axis. `pivot` is the point of the rectangle
// (0..1) that is placed; `anchoredPosition` is where the pivot sits, measured from the anchors'
// reference point (the anchor, or the point of the anchored span at the pivot's fraction);
// `size` is the width and height, added to the anchors' span when they stretch (so a full
// stretch with size (0, 0) fills the parent, and (-20, -20) leaves a 10-unit margin).
// The defaults keep a rectangle centred on its parent's centre.
class UIRect : public Component {
 public:
  Vec2 anchoredPosition{};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};

  // Pins the rectangle to one point of its parent: anchors and pivot both at `point`.
  void AnchorTo(Vec2 point) {
    anchorMin = anchorMax = pivot = point;
  }

  // The rectangle in its own local coordinates (origin at the pivot) while the anchors do not
  // stretch: x, y of the lower-left corner, then width and height.
  float xMin() const { return -pivot.x * size.x; }
  float yMin() const { return -pivot.y * size.y; }
  // True when `local` (relative to the pivot) lies inside, edges included.
  bool Contains(Vec2 local) const {
    return local.x >= xMin() && local.x <= xMin() + size.x && local.y >= yMin() &&
           local.y <= yMin() + size.y;
  }
  // The same for a point in the parent's space, measured from the anchors' reference point.
  bool ContainsParentPoint(Vec2 p) const {
    return Contains({p.x - anchoredPosition.x, p.y - anchoredPosition.y});
  }
};

// How a canvas scales with the screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // MatchWidthOrHeight blends between fitting the width (0) and the height (1); Expand makes
  // the whole reference area visible; Shrink fills the screen with it.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // [0, 1]
  float scaleFactor = 1;         // ConstantPixelSize

  void SetMatchWidthOrHeight(float w) { matchWidthOrHeight = std::clamp(w, 0.0f, 1.0f); }
  // Screen pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFactorFor(Vec2 screen) const;
  // The canvas size in canvas units on that screen.
  Vec2 CanvasSizeFor(Vec2 screen) const;
};

// The base of the elements a player operates.
class Selectable : public Component {
 public:
  bool interactable = true;
  void SetInteractable(bool on) { interactable = on; }
  bool IsInteractable() const { return interactable; }
};

class Text;

class Button : public Selectable {
 public:
  UIEvent<> onClick;
  // Fires the click listeners when the button is active, enabled and interactable; returns
  // whether it did.
  bool Press();
  // The button's label: the first text on the button or below it.
  Text* Label() const;
};

class Text : public Component {
 public:
  enum class VerticalOverflow { Truncate, Overflow };

  std::string text;
  int fontSize = 14;
  float lineSpacing = 1;
  bool wordWrap = true;
  VerticalOverflow overflow = VerticalOverflow::Truncate;
  Color color = Color::White();

  void SetText(std::string t) { text = std::move(t); }
  // Layout with a simple metric: every character advances half the font size, a line is 1.2
  // font sizes times the spacing. Wrapping breaks at spaces, or inside a word longer than the
  // width.
  float CharacterWidth() const { return 0.5f * static_cast<float>(fontSize); }
  float LineHeight() const { return 1.2f * static_cast<float>(fontSize) * lineSpacing; }
  std::vector<std::string> Lines(float width) const;
  float PreferredWidth() const;
  float PreferredHeight(float width) const;
  // The lines shown in a box of `width` x `height`: with Truncate the lines that fit whole.
  std::vector<std::string> VisibleLines(float width, float height) const;
};

class Image : public Component {
 public:
  std::string sprite;  // name of the picture; empty for a plain colour
  Color color = Color::White();
  float fillAmount = 1;  // [0, 1]
  bool raycastTarget = true;
};

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to [minValue, maxValue] (rounded with wholeNumbers); listeners hear a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetMinMax(float lo, float hi);

  void Awake() override { SetValueWithoutNotify(value_); }

 private:
  friend struct SliderFields;
  float Clamp(float v) const;
  float value_ = 0;
};

class InputField : public Selectable {
 public:
  int characterLimit = 0;  // 0: no limit
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cuts to the character limit; listeners hear a change.
  void SetText(std::string t);
  void SetTextWithoutNotify(std::string t);
  // What a player's typing does: the text changes, then editing ends.
  void Type(std::string t);

 private:
  friend struct InputFieldFields;
  std::string Limit(std::string t) const;
  std::string text_;
};

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A press flips the toggle when active, enabled and interactable; returns whether it did.
  bool Press();

 private:
  friend struct ToggleFields;
  bool isOn_ = false;
};

// Pointer-event entries of an object, each a list of calls for one kind of event.
class PointerEvents : public Component {
 public:
  enum class Kind { PointerDown, PointerUp, PointerClick };
  struct Entry {
    Kind kind = Kind::PointerClick;
    UIEvent<> callback;
  };
  std::vector<Entry> entries;

  Entry& EntryFor(Kind kind);  // adds one when missing
  // Runs the entries of that kind (when the object is active and the component enabled).
  bool Fire(Kind kind);
};

// Keyboard and gamepad focus over the controls a press can reach now (the window finds them:
// the topmost panel's). Arrows, the D-pad and the left stick move it to the nearest control that
// way, Tab in reading order; Enter or A presses it; Esc or B presses the panel's own back or
// close button. A focused slider takes left and right as steps of its value. Every panel gets
// this without code of its own.
class UIFocus {
 public:
  struct Control {
    Component* control;  // a Button, Toggle, Slider or InputField
    float x, y, w, h;    // screen pixels, y down
  };
  enum class Step { Up, Down, Left, Right, Next, Previous };
  static constexpr float kSliderStep = 0.1f;  // of the slider's span per press

  // The reachable controls in draw order; the focus stays only on one of them.
  void SetControls(std::vector<Control> controls);
  // Moves (or first takes) the focus; false when there is nothing to focus.
  bool Move(Step step);
  // Presses the focused control through the player's input path; false without one.
  bool Press();
  // Presses the topmost back or close button (named or labelled so); false when there is none.
  bool Back();
  const Component* focused() const { return focused_; }
  // The focused control's rectangle, when it is among the controls.
  const Control* FocusedControl() const;
  void Clear() { focused_ = nullptr; }

 private:
  std::vector<Control> controls_;
  const Component* focused_ = nullptr;
};

template <>
struct FieldTraits<PointerEvents::Entry> {
  static void Read(FieldReader& r, PointerEvents::Entry& e);
};

}  // namespace truck
