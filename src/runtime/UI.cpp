/*
 * Loads UI components from scene data, gives them their behaviour without drawing them, and
 * registers their fields, operations and inspectors. Field readers fill the members, and some
 * write private state directly so that loading raises no event. Afterwards the setters and Press
 * methods change that state and raise events. A scene call bound to an event looks up its target
 * and runs a named operation on it, so the operations registered near the end are the ones the
 * scene can reach.
 */
#include "platform/UI.h"

#include <cmath>

#include "runtime/AssetCheck.h"
#include "runtime/SceneLoader.h"
#include "runtime/Script.h"

namespace truck {

// ---------------------------------------------------------------- field readers

void FieldTraits<Vec2>::Read(FieldReader& r, Vec2& v) {
  if (r.ArraySize() != 2) throw FieldError("expected [x, y]");
  v = {static_cast<float>(r.Element(0).ReadNumber()), static_cast<float>(r.Element(1).ReadNumber())};
}

namespace {
// The operation a target must offer while its reference is matched (see FieldTraits<SceneCall>).
thread_local const std::string* g_wantedOperation = nullptr;

// Passed as a plain function, which can capture nothing, so the operation name arrives through
// g_wantedOperation. It answers false when no name is set or the component's type is not
// registered.
bool HasWantedOperation(const Component& c) {
  const TypeInfo* t = TypeRegistry::Instance().Find(c);
  return t && g_wantedOperation && t->FindOperation(*g_wantedOperation);
}

// A reader that knows the kind of its value is asked directly. Any other reader is probed by
// trying one read after another and taking the first that does not throw FieldError.
OpArg ReadArgument(FieldReader& r) {
  if (auto* typed = dynamic_cast<ValueKindReader*>(&r)) {
    switch (typed->ValueKind()) {
      case ValueKindReader::Kind::Bool: return r.ReadBool();
      case ValueKindReader::Kind::Int: return static_cast<int>(r.ReadInt());
      case ValueKindReader::Kind::Number: return static_cast<float>(r.ReadNumber());
      case ValueKindReader::Kind::String: return r.ReadString();
      default: throw FieldError("arg: expected a boolean, number or string");
    }
  }
  // The scene data decides the argument's type; try the kinds in a fixed order.
  try {
    return r.ReadBool();
  } catch (const FieldError&) {
  }
  try {
    // Tried before ReadNumber, so a value that ReadInt accepts becomes an int argument and not a
    // float.
    return static_cast<int>(r.ReadInt());
  } catch (const FieldError&) {
  }
  try {
    return static_cast<float>(r.ReadNumber());
  } catch (const FieldError&) {
  }
  try {
    return r.ReadString();
  } catch (const FieldError&) {
  }
  throw FieldError("arg: expected a boolean, number or string");
}

template <class E>
struct EnumName {
  const char* name;
  E value;
};

template <class T, class E, std::size_t N>
void EnumField(ClassBuilder<T>& c, const std::string& name, E T::*member,
               const EnumName<E> (&names)[N]) {
  // The lambda refers to the caller's table and does not copy it, so `names` must live as long as
  // the registered field. The tables passed in this file are constants at namespace scope.
  c.info().fields.push_back({name, [member, &names](Component& comp, FieldReader& r) {
                               const std::string s = r.ReadString();
                               for (const auto& n : names)
                                 if (s == n.name) {
                                   static_cast<T&>(comp).*member = n.value;
                                   return;
                                 }
                               std::string all;
                               // The separator is left out before the first name, which gives a
                               // message such as "'Clip' is not one of Truncate, Overflow".
                               for (const auto& n : names) all += (all.empty() ? "" : ", ") + std::string(n.name);
                               throw FieldError("'" + s + "' is not one of " + all);
                             }});
}

constexpr EnumName<CanvasScaler::ScaleMode> kScaleModes[] = {
    {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
    {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}};
// The CanvasScaler inspector uses the enum value as an index into this table, so the rows must
// stay in the order of the enum.
constexpr EnumName<CanvasScaler::ScreenMatchMode> kMatchModes[] = {
    {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
    {"Expand", CanvasScaler::ScreenMatchMode::Expand},
    {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}};
constexpr EnumName<Text::VerticalOverflow> kOverflows[] = {
    {"Truncate", Text::VerticalOverflow::Truncate}, {"Overflow", Text::VerticalOverflow::Overflow}};
constexpr EnumName<PointerEvents::Kind> kPointerKinds[] = {
    {"PointerDown", PointerEvents::Kind::PointerDown},
    {"PointerUp", PointerEvents::Kind::PointerUp},
    {"PointerClick", PointerEvents::Kind::PointerClick}};
}  // namespace

void FieldTraits<SceneCall>::Read(FieldReader& r, SceneCall& call) {
  // The operation has to be read before the target, because the target is matched by whether it
  // offers that operation.
  FieldReader* op = r.Member("op");
  if (!op) throw FieldError("a call needs \"op\"");
  call.operation = op->ReadString();
  FieldReader* target = r.Member("target");
  if (!target) throw FieldError("a call needs \"target\"");
  const std::string wanted = "component with operation '" + call.operation + "'";
  // Points into `call`, so it is cleared on both the normal and the throwing path; otherwise a
  // later match on this thread could follow a dangling pointer.
  g_wantedOperation = &call.operation;
  try {
    call.target = Ref<Component>(target->ReadComponent(wanted.c_str(), &HasWantedOperation));
  } catch (...) {
    g_wantedOperation = nullptr;
    throw;
  }
  g_wantedOperation = nullptr;
  // Cleared first, so that reading into a call that already had an argument does not keep the old
  // one.
  call.hasArgument = false;
  call.argument = {};
  if (FieldReader* arg = r.Member("arg")) {
    call.argument = ReadArgument(*arg);
    call.hasArgument = true;
  }
}

void FieldTraits<PointerEvents::Entry>::Read(FieldReader& r, PointerEvents::Entry& e) {
  // "event" is required. "calls" is optional, and without it the entry's scene calls are left as
  // they were.
  FieldReader* kind = r.Member("event");
  if (!kind) throw FieldError("an entry needs \"event\" (PointerDown, PointerUp, PointerClick)");
  const std::string s = kind->ReadString();
  bool found = false;
  for (const auto& k : kPointerKinds)
    if (s == k.name) {
      e.kind = k.value;
      found = true;
    }
  if (!found) throw FieldError("event: '" + s + "' is not PointerDown, PointerUp or PointerClick");
  if (FieldReader* calls = r.Member("calls")) ReadField(*calls, e.callback.sceneCalls);
}

void SceneCall::Call(const OpArg& eventValue) const {
  // Failures are logged and do not leave this method if they derive from std::exception, so a bad
  // call does not stop the code that raised the event.
  Component* c = target.get();
  if (!c) {
    Log::Error("UI call '" + operation + "' has no target");
    return;
  }
  try {
    // An argument written in the scene wins over the value the event carries.
    c->CallOperation(operation, hasArgument ? argument : eventValue);
  } catch (const std::exception& e) {
    Log::Error("UI call " + std::string(c->ClassName()) + "." + operation + " on '" +
               c->gameObject().Path() + "' failed: " + e.what());
  }
}

// ---------------------------------------------------------------- elements

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // A zero or negative size would break the divisions and logarithms below, so the scale falls
  // back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  const float sx = screen.x / referenceResolution.x;
  const float sy = screen.y / referenceResolution.y;
  // For a 1600x1200 screen and an 800x800 reference, sx is 2 and sy is 1.5. Expand picks 1.5 and
  // the canvas is about 1067x800, never smaller than the reference. Shrink picks 2 and the canvas
  // is 800x600, never larger.
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blend in log space so that a weight of 0.5 treats doubling and halving alike.
      const float w = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // With sx 2, sy 0.5 and a weight of 0.5 the logs are 1 and -1, which cancel to a scale of 1.
      // A plain average would give 1.25.
      return std::exp2((1 - w) * std::log2(sx) + w * std::log2(sy));
    }
  }
}

Vec2 CanvasScaler::CanvasSizeFor(Vec2 screen) const {
  const float s = ScaleFactorFor(screen);
  // A constant scaleFactor comes from data and may be zero or negative; the screen size is then
  // used unscaled.
  return s > 0 ? Vec2{screen.x / s, screen.y / s} : screen;
}

bool Button::Press() {
  // A refused press returns false and raises nothing. True means the press was accepted, whether
  // or not onClick has a listener.
  if (!IsActiveAndEnabled() || !interactable) return false;
  onClick.Invoke();
  return true;
}

Text* Button::Label() const { return gameObject().GetComponentInChildren<Text>(true); }

namespace {
// Code points, so that a name in any script takes one advance per character.
std::size_t Glyphs(std::string_view s) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). A two-byte letter such as é
  // has one lead byte and counts once.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// Byte length of the first `glyphs` characters.
std::size_t BytesOf(std::string_view s, std::size_t glyphs) {
  // Stops on the lead byte that follows the wanted characters, so a cut here does not split one.
  // For "aéb" and 2 glyphs the result is 3 bytes. A string with fewer characters gives its full
  // length.
  std::size_t i = 0, n = 0;
  while (i < s.size()) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == glyphs) break;
      ++n;
    }
    ++i;
  }
  return i;
}
}  // namespace

// Splits the text at newlines, then fills each paragraph greedily with words. An empty paragraph
// still yields one empty line, so blank lines keep their height.
std::vector<std::string> Text::Lines(float width) const {
  std::vector<std::string> out;
  const float adv = CharacterWidth();
  // The small addend keeps a width that is an exact multiple of the advance from losing a
  // character to float rounding. The minimum of 1 matters because the word-breaking loop below
  // would make no progress with 0. A width of 95 and an advance of 10 give 9 characters.
  const std::size_t perLine =
      adv > 0 && width > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(width / adv + 1e-4f))
                           : std::string::npos;
  std::size_t start = 0;
  // The test is <= so that a text ending in a newline gets its last empty line; setting start to
  // size + 1 ends the loop.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? text.size() + 1 : nl + 1;
    if (!wordWrap || perLine == std::string::npos) {
      out.push_back(para);
      continue;
    }
    std::string line;
    std::size_t i = 0;
    bool any = false;
    while (i < para.size()) {
      std::size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      i = sp == std::string::npos ? para.size() : sp + 1;
      // Two spaces in a row produce an empty word, so "a  b" keeps both spaces when it fits, while
      // spaces at the start of a paragraph are dropped.
      std::string candidate = line.empty() ? word : line + " " + word;
      if (Glyphs(candidate) <= perLine) {
        line = candidate;
        continue;
      }
      if (!line.empty()) {
        out.push_back(line);
        any = true;
      }
      // A word longer than the width breaks inside.
      while (Glyphs(word) > perLine) {
        // With 4 characters per line, "abcdefghij" emits "abcd" and "efgh", and "ij" stays in
        // `word` to start the next line, where later words may join it.
        std::size_t cut = BytesOf(word, perLine);
        out.push_back(word.substr(0, cut));
        any = true;
        word.erase(0, cut);
      }
      line = word;
    }
    // `any` tells a blank paragraph, which needs its empty line, from one whose text was already
    // emitted and left nothing over, such as "abcd  " at 4 per line.
    if (!line.empty() || !any) out.push_back(line);
  }
  return out;
}

float Text::PreferredWidth() const {
  // Measures the longest line between newlines without wrapping, so it is the width at which no
  // wrap is needed.
  std::size_t widest = 0, start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view line = std::string_view(text).substr(
        start, nl == std::string::npos ? std::string::npos : nl - start);
    widest = std::max(widest, Glyphs(line));
    start = nl == std::string::npos ? text.size() + 1 : nl + 1;
  }
  return static_cast<float>(widest) * CharacterWidth();
}

float Text::PreferredHeight(float width) const {
  // Lines returns one empty line for an empty text, so without this test the height would be one
  // line.
  if (text.empty()) return 0;
  return static_cast<float>(Lines(width).size()) * LineHeight();
}

std::vector<std::string> Text::VisibleLines(float width, float height) const {
  std::vector<std::string> lines = Lines(width);
  if (overflow == VerticalOverflow::Truncate && LineHeight() > 0) {
    // Whole lines only: a height of 50 with lines of 20 keeps 2. The maximum with zero matters
    // because converting a negative float to an unsigned type is undefined.
    const auto fit = static_cast<std::size_t>(std::max(0.0f, height / LineHeight() + 1e-4f));
    if (lines.size() > fit) lines.resize(fit);
  }
  return lines;
}

float Slider::Clamp(float v) const {
  // The bounds may arrive in either order, and std::clamp requires lo not to exceed hi.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, and NaN differs from itself, so SetValue would report a
  // change each time.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float before = value_;
  value_ = Clamp(v);
  // Compares the stored values after clamping. With the slider at its maximum of 10, SetValue(15)
  // stores 10 again and raises nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. With swapped bounds the result still runs from 0 at
  // minValue to 1 at maxValue.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetMinMax(float lo, float hi) {
  minValue = lo;
  maxValue = hi;
  // Clamps the current value to the new bounds and may raise onValueChanged: a value of 8 under
  // new bounds 0 to 5 becomes 5.
  SetValue(value_);
}

std::string InputField::Limit(std::string t) const {
  // A limit of zero or less means no limit. The limit counts characters, and the cut is made on a
  // character boundary.
  if (characterLimit > 0 && Glyphs(t) > static_cast<std::size_t>(characterLimit))
    t.resize(BytesOf(t, static_cast<std::size_t>(characterLimit)));
  return t;
}

void InputField::SetText(std::string t) {
  t = Limit(std::move(t));
  // Compared after limiting, so typing past the limit raises no event when the kept text is the
  // same.
  if (t == text_) return;
  text_ = std::move(t);
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string t) { text_ = Limit(std::move(t)); }

void InputField::Type(std::string t) {
  SetText(std::move(t));
  // Raised even when the text did not change, and after onValueChanged when it did.
  onEndEdit.Invoke(text_);
}

void Toggle::SetIsOn(bool on) {
  // Setting the current state again is silent, which also stops two toggles that set each other to
  // the same state from looping.
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

bool Toggle::Press() {
  if (!IsActiveAndEnabled() || !interactable) return false;
  SetIsOn(!isOn_);
  return true;
}

PointerEvents::Entry& PointerEvents::EntryFor(Kind kind) {
  for (auto& e : entries)
    if (e.kind == kind) return e;
  // A kind without an entry gets an empty one. The returned reference points into `entries`, so
  // use it before the list changes.
  entries.push_back({kind, {}});
  return entries.back();
}

bool PointerEvents::Fire(Kind kind) {
  if (!IsActiveAndEnabled()) return false;
  // Iterates over a copy, because a callback may add or remove entries. Several entries of the
  // same kind all run, and the result is true even when none matched.
  const auto copy = entries;
  for (const auto& e : copy)
    if (e.kind == kind) e.callback.Invoke();
  return true;
}

// ---------------------------------------------------------------- registration

struct SliderFields {
  static void Register(ClassBuilder<Slider>& c) {
    // A pointer to an inherited member has the base class type, so it is cast to a member pointer
    // of Slider to match the builder.
    c.Field("interactable", static_cast<bool Slider::*>(&Selectable::interactable));
    c.Field("minValue", &Slider::minValue);
    c.Field("maxValue", &Slider::maxValue);
    c.Field("wholeNumbers", &Slider::wholeNumbers);
    c.Field("onValueChanged", &Slider::onValueChanged);
    // Clamped in Awake, once every bound is read.
    c.info().fields.push_back({"value", [](Component& s, FieldReader& r) {
                                 static_cast<Slider&>(s).value_ =
                                     static_cast<float>(r.ReadNumber());
                               }});
    c.Op("SetValue", &Slider::SetValue);
  }
};

struct InputFieldFields {
  static void Register(ClassBuilder<InputField>& c) {
    c.Field("interactable", static_cast<bool InputField::*>(&Selectable::interactable));
    c.Field("characterLimit", &InputField::characterLimit);
    c.Field("onValueChanged", &InputField::onValueChanged);
    c.Field("onEndEdit", &InputField::onEndEdit);
    // Stores the text directly, so loading a scene does not raise onValueChanged.
    c.info().fields.push_back({"text", [](Component& f, FieldReader& r) {
                                 static_cast<InputField&>(f).text_ = r.ReadString();
                               }});
    c.Op("SetText", &InputField::SetText);
  }
};

struct ToggleFields {
  static void Register(ClassBuilder<Toggle>& c) {
    c.Field("interactable", static_cast<bool Toggle::*>(&Selectable::interactable));
    c.Field("onValueChanged", &Toggle::onValueChanged);
    // Bypasses SetIsOn for the same reason: the initial state is not a change.
    c.info().fields.push_back({"isOn", [](Component& t, FieldReader& r) {
                                 static_cast<Toggle&>(t).isOn_ = r.ReadBool();
                               }});
    c.Op("SetIsOn", &Toggle::SetIsOn);
  }
};

TRUCK_REGISTER_COMPONENT(UIRect, [](auto& c) {
  c.Field("anchoredPosition", &UIRect::anchoredPosition);
  c.Field("size", &UIRect::size);
  c.Field("pivot", &UIRect::pivot);
  c.Field("anchorMin", &UIRect::anchorMin);
  c.Field("anchorMax", &UIRect::anchorMax);
});

TRUCK_REGISTER_COMPONENT(CanvasScaler, [](auto& c) {
  EnumField(c, "uiScaleMode", &CanvasScaler::uiScaleMode, kScaleModes);
  c.Field("referenceResolution", &CanvasScaler::referenceResolution);
  EnumField(c, "screenMatchMode", &CanvasScaler::screenMatchMode, kMatchModes);
  c.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  c.Field("scaleFactor", &CanvasScaler::scaleFactor);
  c.Op("SetMatchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight);
});

TRUCK_REGISTER_COMPONENT(Button, [](auto& c) {
  c.Field("interactable", static_cast<bool Button::*>(&Selectable::interactable));
  c.Field("onClick", &Button::onClick);
  c.Op("SetInteractable", static_cast<void (Button::*)(bool)>(&Selectable::SetInteractable));
});

TRUCK_REGISTER_COMPONENT(Text, [](auto& c) {
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("lineSpacing", &Text::lineSpacing);
  c.Field("wordWrap", &Text::wordWrap);
  EnumField(c, "overflow", &Text::overflow, kOverflows);
  c.Field("color", &Text::color);
  c.Op("SetText", &Text::SetText);
});

TRUCK_REGISTER_COMPONENT(Image, [](auto& c) {
  // The reader is replaced below through the last element of the field list, so no other field may
  // be registered in between.
  c.Field("sprite", &Image::sprite);
  // The window draws a sprite from its picture file; a name without one is drawn white.
  c.info().fields.back().read = [](Component& component, FieldReader& r) {
    auto& image = static_cast<Image&>(component);
    image.sprite = r.ReadString();
    // The name is stored before this check, which runs only in strict mode and skips an empty
    // name.
    if (AssetCheck::Strict() && !image.sprite.empty() && !AssetCheck::TextureFileExists(image.sprite))
      AssetCheck::Missing("sprite '" + image.sprite + "' has no image under content/textures", "drawing it white");
  };
  c.Field("color", &Image::color);
  c.Field("fillAmount", &Image::fillAmount);
  c.Field("raycastTarget", &Image::raycastTarget);
});

TRUCK_REGISTER_COMPONENT(Slider, [](auto& c) { SliderFields::Register(c); });
TRUCK_REGISTER_COMPONENT(InputField, [](auto& c) { InputFieldFields::Register(c); });
TRUCK_REGISTER_COMPONENT(Toggle, [](auto& c) { ToggleFields::Register(c); });
TRUCK_REGISTER_COMPONENT(PointerEvents, [](auto& c) { c.Field("entries", &PointerEvents::entries); });

// ---------------------------------------------------------------- inspection

namespace {
std::string Pair(Vec2 v) { return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ")"; }

// Initialising this array is what performs the registrations, when the program starts; the stored
// results are not read here.
const bool inspectors[] = {
    RegisterInspector<Selectable>([](const Selectable& s, Inspection& out) {
      out.Add("interactable", s.interactable);
    }),
    RegisterInspector<Button>([](const Button& b, Inspection& out) {
      out.Add("sceneCalls", b.onClick.SceneCallCount());
      out.Add("listeners", b.onClick.RuntimeListenerCount());
    }),
    RegisterInspector<Text>([](const Text& t, Inspection& out) { out.Add("text", t.text); }),
    RegisterInspector<Image>([](const Image& i, Inspection& out) {
      out.Add("sprite", i.sprite);
      out.Add("fillAmount", i.fillAmount);
    }),
    RegisterInspector<Slider>([](const Slider& s, Inspection& out) {
      out.Add("value", s.value());
      out.Add("min", s.minValue);
      out.Add("max", s.maxValue);
    }),
    RegisterInspector<InputField>([](const InputField& f, Inspection& out) {
      out.Add("text", f.text());
    }),
    RegisterInspector<Toggle>([](const Toggle& t, Inspection& out) { out.Add("isOn", t.isOn()); }),
    RegisterInspector<UIRect>([](const UIRect& r, Inspection& out) {
      out.AddRaw("anchoredPosition", Pair(r.anchoredPosition));
      out.AddRaw("size", Pair(r.size));
    }),
    RegisterInspector<CanvasScaler>([](const CanvasScaler& c, Inspection& out) {
      out.Add("screenMatchMode", kMatchModes[static_cast<int>(c.screenMatchMode)].name);
      out.Add("matchWidthOrHeight", c.matchWidthOrHeight);
    }),
};
}  // namespace

}  // namespace truck
