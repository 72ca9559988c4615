// Script commands that repeat a recorded session: each frame's duration, the driving keys and
// the UI actions, through the same input path the window uses (runtime/PlayerInput.h).
#include <cmath>

#include "platform/UI.h"
#include "runtime/Clock.h"
#include "runtime/PlayerInput.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// Longest frame a recording may ask for; the engine clamps game time per frame anyway.
constexpr double kMaxFrameSeconds = 60.0;

// The initialiser of this constant does the registration, so the command is added during static
// initialisation, without a call from elsewhere. The handler itself runs no frame: it sets the
// clock's step and leaves a wait condition for the next frame to fulfil.
const bool frame = RegisterScriptCommand(
    "frame", "frame SECONDS   (headless) run exactly one frame that lasts SECONDS", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      const double dt = call.Number(0);
      // The isfinite test is needed for NaN, which compares false with both limits and would
      // otherwise pass.
      if (!std::isfinite(dt) || dt <= 0 || dt > kMaxFrameSeconds)
        throw ScriptError("frame needs a duration above 0 and at most 60 seconds");
      // The cast gives null for any clock that is not a VirtualClock, and the command then stops
      // before it changes anything.
      auto* clock = dynamic_cast<VirtualClock*>(&call.runtime.clock());
      if (!clock) throw ScriptError("frame needs a headless run (its clock sets each frame's length)");
      clock->SetStep(dt);
      // The target is absolute: with frameCount at 41 it is 42, and the wait ends once the counter
      // reaches 42.
      const std::int64_t target = call.runtime.time().frameCount + 1;
      Runtime* rt = &call.runtime;
      // Captures the pointer and the number by value, because the predicate is evaluated after
      // this handler's locals are gone.
      call.waitUntil = [rt, target] { return rt->time().frameCount >= target; };
    });

// One applier serves every keys command, built on first use, so whatever state it holds carries
// over from one command to the next.
DriverCommandApplier& Applier() {
  static DriverCommandApplier applier;
  return applier;
}

const bool keys = RegisterScriptCommand(
    "keys", "keys throttle=T brake=B steer=S [handbrake] [horn] [engine] [lights] [left] [right] [wipers] [camera] [pause] [cruise] [hazards] [shiftup] [shiftdown]",
    [](ScriptCall& call) {
      // Starts fresh on each call: a control left out gets its DriverCommands default, not its
      // value from the previous keys line.
      DriverCommands c;
      for (const std::string& a : call.args) {
        const auto eq = a.find('=');
        if (eq != std::string::npos) {
          const std::string name = a.substr(0, eq);
          double v = 0;
          try {
            std::size_t used = 0;
            v = std::stod(a.substr(eq + 1), &used);
            // Rejects trailing characters: in "throttle=0.5x" stod uses 3 of the 4 characters
            // after the sign. This throw and stod's own exceptions end in the same ScriptError
            // below.
            if (used != a.size() - eq - 1 || !std::isfinite(v)) throw std::invalid_argument(a);
          } catch (const std::exception&) {
            throw ScriptError("keys: '" + a + "' is not a number");
          }
          // Name and range are tested together, so "throttle=2" and "handbrake=1" both fall
          // through to the final throw.
          if (name == "throttle" && v >= 0 && v <= 1) c.throttle = static_cast<float>(v);
          else if (name == "brake" && v >= 0 && v <= 1) c.brake = static_cast<float>(v);
          else if (name == "steer" && v >= -1 && v <= 1) c.steer = static_cast<float>(v);
          else throw ScriptError("keys: '" + a + "' is unknown or out of range");
        } else if (a == "handbrake") c.handbrake = true;
        else if (a == "horn") c.horn = true;
        else if (a == "cruise") c.cruise = true;
        else if (a == "hazards") c.hazards = true;
        else if (a == "shiftup") c.shiftUp = true;
        else if (a == "shiftdown") c.shiftDown = true;
        else if (a == "engine") c.toggleEngine = true;
        else if (a == "lights") c.toggleLights = true;
        else if (a == "left") c.leftIndicator = true;
        else if (a == "right") c.rightIndicator = true;
        else if (a == "wipers") c.toggleWipers = true;
        else if (a == "camera") c.nextCamera = true;
        else if (a == "pause") c.pause = true;
        else throw ScriptError("keys: unknown control '" + a + "'");
      }
      // Reached only when every argument has parsed, so a bad one leaves no controls half applied.
      Applier().Apply(call.runtime, c);
    });

// The component a recorded UI action went to: the same one the window's hit test found.
Component& Target(ScriptCall& call, const std::string& action, GameObject& o) {
  Component* c = nullptr;
  if (action == "slide") c = o.GetComponent<Slider>();
  else if (action == "text" || action == "submit") c = o.GetComponent<InputField>();
  else if (auto* s = o.GetComponent<Selectable>()) c = s;
  else if (auto* p = o.GetComponent<PointerEvents>()) c = p;
  // An unknown action also gets here if the object has neither a Selectable nor PointerEvents;
  // otherwise the ui command reports it.
  if (!c) throw ScriptError("ui " + action + ": nothing on " + call.args[1] + " takes it");
  return *c;
}

const bool ui = RegisterScriptCommand(
    "ui", "ui down|up|click|submit PATH | ui slide PATH VALUE | ui text PATH TEXT", [](ScriptCall& call) {
      call.ExpectArgs(2, 3);
      const std::string& action = call.args[0];
      GameObject& o = call.Object(call.args[1]);
      Component& c = Target(call, action, o);
      if (action == "down") ui_input::PointerDown(c);
      else if (action == "up") ui_input::PointerUp(c);
      else if (action == "click") ui_input::Click(c);
      else if (action == "submit") ui_input::EndEdit(c);
      else if (action == "slide") ui_input::SetSlider(c, static_cast<float>(call.Number(2)));
      else if (action == "text") ui_input::SetText(c, call.Arg(2));
      else throw ScriptError("ui: unknown action '" + action + "'");
    });

}  // namespace
}  // namespace truck
