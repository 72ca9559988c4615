#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "runtime/PlayerInput.h"

namespace truck {
namespace {

constexpr float kRowTolerance = 8;   // px: centres this close in y count as one row for Tab
constexpr float kOffAxisWeight = 2;  // a control off to the side counts as this much farther
constexpr float kOffLine = 1e6f;     // px: one in line (its span overlapping) always comes first

float CentreX(const UIFocus::Control& c) { return c.x + c.w / 2; }
float CentreY(const UIFocus::Control& c) { return c.y + c.h / 2; }

// The gap between two spans on one axis; 0 where they overlap (a wide slider right below a
// button is straight below it).
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

bool IsBackButton(const Component& c) {
  const auto* b = dynamic_cast<const Button*>(&c);
  if (!b) return false;
  const std::string name = Lower(c.gameObject().name());
  if (name.find("back") != std::string::npos || name.find("close") != std::string::npos) return true;
  const Text* label = b->Label();
  const std::string text = label ? Lower(label->text) : "";
  return text == "back" || text == "close" || text == "x";
}

// Reading order: rows from the top, left to right within a row.
bool ReadsBefore(const UIFocus::Control& a, const UIFocus::Control& b) {
  if (std::fabs(CentreY(a) - CentreY(b)) > kRowTolerance) return CentreY(a) < CentreY(b);
  return CentreX(a) < CentreX(b);
}

}  // namespace

void UIFocus::SetControls(std::vector<Control> controls) {
  controls_ = std::move(controls);
  if (!FocusedControl()) focused_ = nullptr;
}

const UIFocus::Control* UIFocus::FocusedControl() const {
  if (!focused_) return nullptr;
  for (const Control& c : controls_)
    if (c.control == focused_) return &c;
  return nullptr;
}

bool UIFocus::Move(Step step) {
  if (controls_.empty()) return false;
  std::vector<Control> order = controls_;
  std::stable_sort(order.begin(), order.end(), ReadsBefore);
  const Control* from = FocusedControl();
  if (!from) {
    focused_ = (step == Step::Previous ? order.back() : order.front()).control;
    return true;
  }
  if (auto* slider = dynamic_cast<Slider*>(from->control); slider && (step == Step::Left || step == Step::Right)) {
    const float v = slider->normalizedValue() + (step == Step::Left ? -kSliderStep : kSliderStep);
    ui_input::SetSlider(*slider, std::clamp(v, 0.0f, 1.0f));
    return true;
  }
  if (step == Step::Next || step == Step::Previous) {
    auto at = std::find_if(order.begin(), order.end(), [&](const Control& c) { return c.control == focused_; });
    const long n = static_cast<long>(order.size());
    const long i = (at - order.begin() + (step == Step::Next ? 1 : n - 1)) % n;
    focused_ = order[static_cast<std::size_t>(i)].control;
    return true;
  }
  // The nearest control whose centre lies that way; none keeps the focus where it is.
  const float fx = CentreX(*from), fy = CentreY(*from);
  const Control* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Control& c : controls_) {
    if (c.control == focused_) continue;
    const float dx = CentreX(c) - fx, dy = CentreY(c) - fy;
    const bool vertical = step == Step::Up || step == Step::Down;
    const float along = step == Step::Up ? -dy : step == Step::Down ? dy : step == Step::Left ? -dx : dx;
    const float across = vertical ? Gap(from->x, from->x + from->w, c.x, c.x + c.w)
                                  : Gap(from->y, from->y + from->h, c.y, c.y + c.h);
    if (along <= 0.5f) continue;
    const float score = along + kOffAxisWeight * across + (across > 0 ? kOffLine : 0.0f);
    if (score < bestScore) bestScore = score, best = &c;
  }
  if (best) focused_ = best->control;
  return best != nullptr;
}

bool UIFocus::Press() {
  const Control* c = FocusedControl();
  if (!c) return false;
  ui_input::Click(*c->control);
  return true;
}

bool UIFocus::Back() {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (!IsBackButton(*it->control)) continue;
    ui_input::Click(*it->control);
    return true;
  }
  return false;
}

}  // namespace truck
