/*
 * Turns driving commands and UI actions into calls on the vehicle kit and the HUD's components,
 * and writes the UI actions out as script lines. Apply is to run once per frame: held controls
 * become one DriverInput, while presses go to HUD controls found by name or straight to the kit.
 * The ui_input functions note an action before they carry it out, so its line comes ahead of
 * whatever the element's handlers do. Apply records nothing itself, and ScriptLine only builds
 * text. The recorder is one process-wide function shared by Note and RecordInput.
 */
#include "runtime/PlayerInput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/UI.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// char can give for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Only the object's name is lowered, so the words must be lower case already. They may stand
// anywhere and in any order: {"right", "ind"} accepts "HudRightIndicator".
bool NameHolds(const Component& c, std::initializer_list<const char*> words) {
  const std::string name = Lower(c.gameObject().name());
  return std::all_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Presses the first active, interactable HUD button, or else toggle, whose object name holds
// every word; false when there is none.
bool PressButton(Runtime& rt, std::initializer_list<const char*> words) {
  // The first match ends the search and its Press result is returned as it is, so a caller's
  // fallback also runs when Press gives false.
  for (Button* b : rt.FindComponents<Button>())
    if (b->IsActiveAndEnabled() && b->interactable && NameHolds(*b, words)) return b->Press();
  for (Toggle* t : rt.FindComponents<Toggle>())
    if (t->IsActiveAndEnabled() && t->interactable && NameHolds(*t, words)) return t->Press();
  return false;
}

// Nine significant digits bring any finite float back exactly when the script is read.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void Note(const char* action, const Component& source, const std::string& extra = {}) {
  if (!Sink()) return;
  std::string line = std::string("ui ") + action + " " + Quoted(source.gameObject().Path());
  if (!extra.empty()) line += " " + extra;
  Sink()(line);
}

}  // namespace

// Looks at the commands only. The applier's wheel may still be turning back, so Apply has to go on
// running on idle frames.
bool DriverCommands::Idle() const {
  return throttle == 0 && brake == 0 && steer == 0 && !handbrake && !horn && !toggleEngine &&
         !toggleLights && !leftIndicator && !rightIndicator && !toggleWipers && !nextCamera && !pause &&
         !cruise && !hazards && !shiftUp && !shiftDown;
}

std::string DriverCommands::ScriptLine() const {
  std::string s = "keys throttle=" + Number(throttle) + " brake=" + Number(brake) + " steer=" + Number(steer);
  if (handbrake) s += " handbrake";
  if (horn) s += " horn";
  if (toggleEngine) s += " engine";
  if (toggleLights) s += " lights";
  if (leftIndicator) s += " left";
  if (rightIndicator) s += " right";
  if (toggleWipers) s += " wipers";
  if (nextCamera) s += " camera";
  if (pause) s += " pause";
  if (cruise) s += " cruise";
  if (hazards) s += " hazards";
  if (shiftUp) s += " shiftup";
  if (shiftDown) s += " shiftdown";
  return s;
}

void DriverCommandApplier::Apply(Runtime& rt, const DriverCommands& c) {
  DriverInput in;
  in.throttle = c.throttle;
  in.brake = c.brake;
  const float step = static_cast<float>(rt.time().deltaTime) / kSteerRampTime;
  // At 0.02 s a frame the step is 0.04, so full lock takes 25 frames. A gap smaller than the step
  // is added whole, so the return ends at exactly 0 and the hold can end.
  steer_ += std::clamp(std::clamp(c.steer, -1.0f, 1.0f) - steer_, -step, step);
  in.steer = steer_;
  in.handbrake = c.handbrake ? 1.0f : 0.0f;
  // A wheel still turning back to the centre counts as held.
  const bool holding = c.throttle > 0 || c.brake > 0 || c.steer != 0 || steer_ != 0 || c.handbrake;
  // Only what the player holds replaces the channel; with nothing held, scripts and on-screen
  // controls keep whatever they set.
  if (holding || held_) {
    // held_ still tells of the last frame here: the first frame with nothing held sends its
    // neutral input once, which releases the channel.
    VehicleKit::SetDriverInput(in);
    held_ = holding;
  }
  // Keys press the HUD's own buttons where it has them, so the game's flow runs as for a tap.
  if (c.toggleEngine && !PressButton(rt, {"engine"}))
    if (VehicleController* v = VehicleKit::PlayerVehicle()) v->ToggleEngine();
  if (c.nextCamera && !PressButton(rt, {"camera"}))
    if (VehicleCamera* cam = VehicleKit::Camera()) cam->ChangeCamera();
  // Lights, indicators, wipers and hazards have no fallback; without a matching HUD control the
  // press does nothing.
  if (c.toggleLights) PressButton(rt, {"light"});
  // The indicator toggles are named "...LeftInd" or "...LeftIndicator".
  if (c.leftIndicator) PressButton(rt, {"left", "ind"});
  if (c.rightIndicator) PressButton(rt, {"right", "ind"});
  if (c.toggleWipers) PressButton(rt, {"wiper"});
  if (c.cruise) VehicleKit::ToggleCruise();
  if (c.shiftUp) VehicleKit::ShiftUp();
  if (c.shiftDown) VehicleKit::ShiftDown();
  if (c.hazards) PressButton(rt, {"hazard"});
  // The horn sounds the player truck's own while held.
  if (c.horn != horn_) {
    horn_ = c.horn;
    if (VehicleController* v = VehicleKit::PlayerVehicle()) v->SoundHorn(horn_);
  }
  // Pause opens the pause menu; pressed again there it resumes (that button is up only then).
  if (c.pause && !PressButton(rt, {"resume"})) PressButton(rt, {"pause"});
}

namespace ui_input {

void PointerDown(Component& source) {
  Note("down", source);
  if (auto* p = source.gameObject().GetComponent<PointerEvents>()) p->Fire(PointerEvents::Kind::PointerDown);
}

void PointerUp(Component& source) {
  Note("up", source);
  if (auto* p = source.gameObject().GetComponent<PointerEvents>()) p->Fire(PointerEvents::Kind::PointerUp);
}

void Click(Component& source) {
  Note("click", source);
  if (auto* b = dynamic_cast<Button*>(&source)) b->Press();
  else if (auto* t = dynamic_cast<Toggle*>(&source)) t->Press();
  if (auto* p = source.gameObject().GetComponent<PointerEvents>()) p->Fire(PointerEvents::Kind::PointerClick);
}

// The place along the slider is recorded, not the value: 0.25 on a slider from 10 to 50 sets 20.
void SetSlider(Component& source, float normalized) {
  auto* s = dynamic_cast<Slider*>(&source);
  if (!s) return;
  Note("slide", source, Number(normalized));
  if (!s->IsActiveAndEnabled() || !s->interactable) return;
  s->SetValue(s->minValue + (s->maxValue - s->minValue) * normalized);
}

// A field that is disabled or not interactable keeps its text, and that old text is returned.
std::string SetText(Component& source, const std::string& text) {
  auto* f = dynamic_cast<InputField*>(&source);
  if (!f) return text;
  Note("text", source, Quoted(text));
  if (f->IsActiveAndEnabled() && f->interactable) f->SetText(text);
  return f->text();
}

void EndEdit(Component& source) {
  auto* f = dynamic_cast<InputField*>(&source);
  if (!f) return;
  Note("submit", source);
  if (f->IsActiveAndEnabled()) f->onEndEdit.Invoke(f->text());
}

}  // namespace ui_input

void SetInputRecorder(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }
void RecordInput(const std::string& line) {
  if (Sink()) Sink()(line);
}
bool InputRecorderAttached() { return static_cast<bool>(Sink()); }

}  // namespace truck
