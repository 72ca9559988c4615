// Script commands that drive the player vehicle, and the inspect lines of physics and kit
// components.
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#include "runtime/physics/PhysicsScript.h"

namespace truck {
namespace {

// Throws when there is no player vehicle, so callers can use the reference without a check. The
// command name leads the error text.
VehicleController& Player(const char* command) {
  VehicleController* v = VehicleKit::PlayerVehicle();
  if (!v) throw ScriptError(std::string(command) + ": there is no player vehicle");
  return *v;
}

// Accepts the text only if strtod consumes all of it: "12km" stops at the k and is refused. Empty
// text needs its own test, since there `end` already points at the terminator. The finite check
// turns away "inf", "nan" and overflowing values such as 1e999.
double ParseNumber(const std::string& text, const std::string& what) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    throw ScriptError(what + " needs a number, not \"" + text + "\"");
  return v;
}

// Both ends are allowed. The test is made on the double, before the narrowing to float.
float InRange(const std::string& key, const std::string& text, float lo, float hi) {
  double v = ParseNumber(text, key);
  if (v < lo || v > hi)
    throw ScriptError(key + " must be between " + FormatNumber(lo) + " and " + FormatNumber(hi));
  return static_cast<float>(v);
}

// drive throttle=T steer=S brake=B handbrake=H [for SECONDS]: the pedals and the wheel of the
// player vehicle; with `for` they are released again after that long.
const bool drive = RegisterScriptCommand(
    "drive", "drive [throttle=T] [steer=S] [brake=B] [handbrake=H] [for SECONDS]",
    [](ScriptCall& call) {
      // Called for its check alone: without a player vehicle the command fails before any argument
      // is looked at.
      Player("drive");
      DriverInput in;
      double seconds = -1;
      for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& a = call.args[i];
        if (a == "for") {
          // `for` must be the last but one argument. This also keeps the read of args[i + 1] in
          // range: with `for` at the very end, i + 1 equals the size and the command throws.
          if (i + 1 != call.args.size() - 1) throw ScriptError("drive: 'for' takes the last value");
          seconds = ParseNumber(call.args[i + 1], "for");
          if (seconds < 0) throw ScriptError("drive: 'for' needs a non-negative time");
          break;
        }
        const auto eq = a.find('=');
        if (eq == std::string::npos) throw ScriptError("drive: expected KEY=VALUE, not \"" + a + "\"");
        const std::string key = a.substr(0, eq), value = a.substr(eq + 1);
        if (key == "throttle") in.throttle = InRange(key, value, 0, 1);
        else if (key == "steer") in.steer = InRange(key, value, -1, 1);
        else if (key == "brake") in.brake = InRange(key, value, 0, 1);
        else if (key == "handbrake") in.handbrake = InRange(key, value, 0, 1);
        else throw ScriptError("drive: unknown control \"" + key + "\"");
      }
      // Reached only when every argument was good, so a mistyped control changes nothing. Controls
      // that were not named have the defaults of DriverInput, not their values from an earlier
      // drive command.
      VehicleKit::SetDriverInput(in);
      // Still -1 when there was no `for`: the input stays set and the command does not wait.
      if (seconds < 0) return;
      Runtime& rt = call.runtime;
      // The small allowance keeps a rounding error in the summed clock from costing one more step.
      const double end = rt.clock().Seconds() + seconds - 1e-9;
      // The limit lies a minute beyond the hold, 65 s for `for 5`, so in a normal run the
      // condition below ends the wait first.
      call.waitTimeout = seconds + 60;
      // `end` is captured by value because the handler has returned by the time this is polled.
      // The poll that finds the time reached also releases the controls.
      call.waitUntil = [&rt, end] {
        if (rt.clock().Seconds() < end) return false;
        VehicleKit::SetDriverInput({});
        return true;
      };
    });

// The vehicle is looked up before the word is compared, so a missing vehicle is reported ahead of
// an unknown word.
const bool engine = RegisterScriptCommand("engine", "engine start|stop|toggle", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  VehicleController& v = Player("engine");
  const std::string& what = call.args[0];
  if (what == "start") v.StartEngine();
  else if (what == "stop") v.KillEngine();
  else if (what == "toggle") v.ToggleEngine();
  else throw ScriptError("engine: expected start, stop or toggle");
});

}  // namespace

// autopilot X,Z X,Z ... [loop] [speed=KMH] | autopilot off (the command itself is registered
// with the mission autopilot's form, in the app).
void RouteAutopilotCommand(ScriptCall& call) {
  // Collects the whole route before touching the component, so a bad argument leaves a route in
  // progress as it was. `off` counts only as the sole argument; beside others it is read as a
  // waypoint and refused for want of a comma.
  VehicleController& v = Player("autopilot");
  Autopilot* ap = v.GetComponent<Autopilot>();
  if (call.args.size() == 1 && call.args[0] == "off") {
    // With no Autopilot on the vehicle there is nothing to switch off, and that is no error.
    // Disabling one also clears the input, through its OnDisable.
    if (ap) ap->SetEnabled(false);
    return;
  }
  std::vector<Vec3> route;
  bool loop = false;
  float speed = -1;
  for (const std::string& a : call.args) {
    if (a == "loop") {
      loop = true;
    } else if (a.rfind("speed=", 0) == 0) {
      speed = InRange("speed", a.substr(6), 1, 200);
    } else {
      const auto comma = a.find(',');
      if (comma == std::string::npos) throw ScriptError("autopilot: expected X,Z, not \"" + a + "\"");
      // The command takes no height, so each point is given 0.
      route.push_back({static_cast<float>(ParseNumber(a.substr(0, comma), "X")), 0,
                       static_cast<float>(ParseNumber(a.substr(comma + 1), "Z"))});
    }
  }
  if (route.empty()) throw ScriptError("autopilot: no waypoints");
  if (!ap) ap = &v.gameObject().AddComponent<Autopilot>();
  // `loop` is set on every call, so leaving the word out ends an earlier loop. The speed differs:
  // without `speed=` the component keeps the targetSpeed it had.
  ap->loop = loop;
  if (speed > 0) ap->targetSpeed = speed;
  // Resets the progress too, so a finished autopilot drives again. It is enabled last, with the
  // new route already in place.
  ap->SetRoute(std::move(route));
  ap->SetEnabled(true);
}

namespace {

// Degrees from the +z axis toward +x: facing +z gives 0 and +x gives 90. atan2 returns negative
// angles for the other half, so facing -x comes out as -90 and is shown as 270.
float HeadingOf(const Transform& t) {
  const Vec3 f = t.forward();
  float h = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  return h < 0 ? h + 360 : h;
}

// The velocity is shown in m/s and the speed in km/h: a length of 20 gives 72.
const bool inspectBody = RegisterInspector<Rigidbody>([](const Rigidbody& b, Inspection& out) {
  out.Add("velocity", b.velocity());
  out.Add("speed", b.velocity().Length() * 3.6f);
  out.Add("mass", b.mass);
  out.Add("drag", b.drag);
  out.Add("kinematic", b.isKinematic);
  out.Add("interpolation",
          b.interpolation == RigidbodyInterpolation::Interpolate ? "interpolate" : "none");
});

const bool inspectCollider = RegisterInspector<Collider>([](const Collider& c, Inspection& out) {
  out.Add("trigger", c.isTrigger);
});

// HasTrailer is asked before attachedTrailer is followed; an uncoupled vehicle shows an empty
// path.
const bool inspectVehicle =
    RegisterInspector<VehicleController>([](const VehicleController& v, Inspection& out) {
      out.Add("engine", v.engineRunning);
      out.Add("speed", v.speed());
      out.Add("heading", HeadingOf(v.transform()));
      out.Add("engineTorque", v.engineTorque);
      out.Add("maxspeed", v.maxspeed);
      out.Add("steer", v.currentSteerAngle());
      out.Add("steerAngle", v.steerAngle);
      out.Add("highspeedsteerAngle", v.highspeedsteerAngle);
      out.Add("highspeedsteerAngleAtspeed", v.highspeedsteerAngleAtspeed);
      out.Add("minEngineSoundPitch", v.minEngineSoundPitch);
      out.Add("maxEngineSoundPitch", v.maxEngineSoundPitch);
      out.Add("idleEngineSoundVolume", v.idleEngineSoundVolume);
      out.Add("maxEngineSoundVolume", v.maxEngineSoundVolume);
      out.Add("soundPitch", v.engineSoundPitch());
      out.Add("soundVolume", v.engineSoundVolume());
      out.Add("trailer", v.HasTrailer() ? v.attachedTrailer->gameObject().Path() : std::string());
    });

// A trailer without a Joint also shows a separation of 0, so read it together with `coupled`.
const bool inspectTrailer =
    RegisterInspector<VehicleTrailer>([](const VehicleTrailer& t, Inspection& out) {
      out.Add("coupled", t.IsAttached());
      const Joint* j = t.GetComponent<Joint>();
      out.Add("separation", j ? j->Separation() : 0.0f);
    });

// The mode is shown as the number of its enum value, and the target is empty while the camera has
// no playerCar.
const bool inspectCamera =
    RegisterInspector<VehicleCamera>([](const VehicleCamera& c, Inspection& out) {
      out.Add("mode", static_cast<int>(c.cameraMode));
      out.Add("target", c.playerCar ? c.playerCar->gameObject().Path() : std::string());
      out.Add("hood", c.useHoodCameraMode);
      out.Add("TPSDistance", c.TPSDistance);
      out.Add("TPSHeight", c.TPSHeight);
      out.Add("TPSPitchAngle", c.TPSPitchAngle);
    });

}  // namespace
}  // namespace truck
