// The scene's UI elements as the window draws them: every active canvas (an object with a
// CanvasScaler) covers the screen; its descendants are placed by their UI rectangles relative
// to their parent's rectangle (anchors, pivot, position and size), drawn in hierarchy order, and take presses, drags and typing.
#include <algorithm>

#include "platform/UI.h"
#include "render/Bridges.h"
#include "runtime/PlayerInput.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

struct Frame {
  Rect rect;     // pixels
  float scale;   // pixels per canvas unit, for this element's children
  int handler;   // selectable ancestor (local index) or -1
  bool canvas;   // the canvas itself, not an element
};

// Sizes (canvas units) of elements that have no UI rectangle, by what they are.
Vec2 DefaultSize(const GameObject& o) {
  if (o.GetComponent<Slider>() || o.GetComponent<Toggle>()) return {160, 20};
  if (o.GetComponent<Button>() || o.GetComponent<InputField>() || o.GetComponent<Text>()) return {160, 30};
  return {100, 100};
}

class UiBridge : public Bridge {
 public:
  void CollectUi(Runtime& rt, int width, int height, std::vector<UiElement>& out) override {
    first_ = out.size();
    for (const auto& root : rt.roots()) Canvases(*root, width, height, out);
  }

  // Every action goes through the shared input path, so a recorded session replays the same.
  void Click(Runtime&, const UiElement& e) override { ui_input::Click(Source(e)); }
  void PointerDown(Runtime&, const UiElement& e) override { ui_input::PointerDown(Source(e)); }
  void PointerUp(Runtime&, const UiElement& e) override { ui_input::PointerUp(Source(e)); }
  void SetSliderValue(Runtime&, const UiElement& e, float v) override { ui_input::SetSlider(Source(e), v); }
  std::string SetInputText(Runtime&, const UiElement& e, const std::string& text) override {
    return ui_input::SetText(Source(e), text);
  }
  void EndEdit(Runtime&, const UiElement& e) override { ui_input::EndEdit(Source(e)); }

 private:
  static Component& Source(const UiElement& e) { return *static_cast<Component*>(const_cast<void*>(e.source)); }

  void Canvases(GameObject& o, int width, int height, std::vector<UiElement>& out) {
    if (o.IsDestroyed() || !o.activeSelf()) return;
    if (auto* scaler = o.GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
      const float k = scaler->ScaleFactorFor({static_cast<float>(width), static_cast<float>(height)});
      const Frame screen{{0, 0, static_cast<float>(width), static_cast<float>(height)}, k, -1, true};
      for (const auto& ch : o.children()) Element(*ch, screen, out);
      return;
    }
    for (const auto& ch : o.children()) Canvases(*ch, width, height, out);
  }

  void Element(GameObject& o, const Frame& parent, std::vector<UiElement>& out) {
    if (o.IsDestroyed() || !o.activeSelf()) return;
    const Vec3 lp = o.transform().localPosition(), ls = o.transform().localScale();
    Frame f = parent;
    f.canvas = false;
    f.scale = parent.scale * std::max(ls.x, 0.0f);
    const auto* r = o.GetComponent<UIRect>();
    Anchoring a;
    a.posX = lp.x + (r ? r->anchoredPosition.x : 0);
    a.posY = lp.y + (r ? r->anchoredPosition.y : 0);
    a.localScale = ls.x;
    if (r) {
      a.anchorMinX = r->anchorMin.x, a.anchorMinY = r->anchorMin.y;
      a.anchorMaxX = r->anchorMax.x, a.anchorMaxY = r->anchorMax.y;
      a.pivotX = r->pivot.x, a.pivotY = r->pivot.y;
      a.sizeX = r->size.x, a.sizeY = r->size.y;
    } else if (parent.canvas) {
      const Vec2 size = DefaultSize(o);
      a.sizeX = size.x, a.sizeY = size.y;
    } else {
      // Inside an element, one without a rectangle fills its parent's (a button's label).
      a.anchorMinX = a.anchorMinY = 0;
      a.anchorMaxX = a.anchorMaxY = 1;
      a.sizeX = a.sizeY = 0;
      a.localScale = 1;
    }
    f.rect = ResolveRect(parent.rect, a, parent.scale);

    auto* image = o.GetComponent<Image>();
    const auto* button = o.GetComponent<Button>();
    const auto* toggle = o.GetComponent<Toggle>();
    const auto* slider = o.GetComponent<Slider>();
    const auto* input = o.GetComponent<InputField>();
    const auto* pointer = o.GetComponent<PointerEvents>();
    const auto* text = o.GetComponent<Text>();
    const Selectable* selectable = button ? static_cast<const Selectable*>(button)
                                   : toggle ? static_cast<const Selectable*>(toggle)
                                   : slider ? static_cast<const Selectable*>(slider)
                                   : input ? static_cast<const Selectable*>(input) : nullptr;
    const int local = static_cast<int>(out.size() - first_);
    if (selectable && selectable->enabled()) {
      UiElement e;
      e.kind = button ? UiElement::Kind::Button : toggle ? UiElement::Kind::Toggle
               : slider ? UiElement::Kind::Slider : UiElement::Kind::InputField;
      e.rect = f.rect;
      e.interactable = selectable->interactable;
      e.raycastTarget = !image || image->raycastTarget;
      if (image && image->enabled()) {
        e.color = image->color;
        e.texture = image->sprite;
      } else if (input) {
        e.color = {0.95f, 0.95f, 0.95f, 1};
      }
      if (slider) e.value = slider->normalizedValue();
      if (toggle) e.isOn = toggle->isOn();
      if (input) {
        e.text = input->text();
        e.textSettings.fontSize = std::max(10.0f, f.rect.h * 0.45f);
      }
      e.source = selectable;
      out.push_back(std::move(e));
      f.handler = local;
    } else if ((image && image->enabled()) || pointer) {
      UiElement e;
      e.kind = UiElement::Kind::Image;
      e.rect = f.rect;
      if (image && image->enabled()) {
        e.color = image->color;
        e.texture = image->sprite;
        e.angle = image->transform().localEulerAngles().z;
        // Filled images shrink from the right, which covers bars and timers.
        e.rect.w *= std::clamp(image->fillAmount, 0.0f, 1.0f);
        e.raycastTarget = image->raycastTarget;
      } else {
        e.color = Color::Clear();
      }
      if (pointer && pointer->enabled()) {
        e.raycastTarget = true;
        e.handler = local;
        f.handler = local;
        e.source = pointer;
      } else {
        e.handler = parent.handler;
        e.source = image;
      }
      out.push_back(std::move(e));
    }
    if (text && text->enabled() && !input) {
      UiElement e;
      e.kind = UiElement::Kind::Text;
      e.rect = f.rect;
      e.text = text->text;
      e.textColor = text->color;
      e.textSettings.fontSize = static_cast<float>(text->fontSize) * f.scale;
      e.textSettings.lineSpacing = text->lineSpacing;
      e.textSettings.horizontal = text->wordWrap ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow;
      e.textSettings.vertical = text->overflow == Text::VerticalOverflow::Truncate ? VerticalOverflow::Truncate
                                                                                   : VerticalOverflow::Overflow;
      // A label filling its parent (a control's or a picture's) is centred on it; a text with
      // a box of its own starts at the box's corner.
      const bool label = (!r && !parent.canvas) || f.handler >= 0;
      e.textSettings.anchor = label ? TextAnchor::MiddleCenter : TextAnchor::UpperLeft;
      if (label) {
        // A label keeps clear of its control's edges, more so at the ends of a line.
        const float pad = std::min(e.rect.w, e.rect.h) * kLabelInset, side = 2 * pad;
        e.rect = {e.rect.x + side, e.rect.y + pad, std::max(0.0f, e.rect.w - 2 * side), std::max(0.0f, e.rect.h - 2 * pad)};
      }
      // Labels pass presses to their control; free texts let them through.
      e.handler = f.handler;
      e.raycastTarget = f.handler >= 0;
      e.source = text;
      out.push_back(std::move(e));
    }
    for (const auto& ch : o.children()) Element(*ch, f, out);
  }

  std::size_t first_ = 0;
};

const bool registered = RegisterBridge("ui", [] { return std::make_unique<UiBridge>(); });

}  // namespace
}  // namespace truck::render
