// Script commands and inspection for the device, the preference store, audio, animation and
// rendering data.
#include <climits>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "runtime/DeviceServices.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

// Demands exactly one argument, spelled in lower case. The error text starts with the command's
// own name, so focus and pause can share this helper.
bool OnOff(ScriptCall& call) {
  call.ExpectArgs(1, 1);
  const std::string& v = call.args[0];
  if (v == "on") return true;
  if (v == "off") return false;
  throw ScriptError(call.command + " takes on or off, not '" + v + "'");
}

// Sets the reachability override on the runtime's DeviceServices. The override stays until another
// call to SetReachabilityOverride replaces it.
const bool network = RegisterScriptCommand(
    "network", "network none|carrier|lan", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      auto r = DeviceServices::ParseReachability(call.args[0]);
      // A one-character argument is refused even if ParseReachability accepts it, so a script has
      // to spell the word out.
      if (!r || call.args[0].size() == 1)
        throw ScriptError("network takes none, carrier or lan, not '" + call.args[0] + "'");
      DeviceServices::Of(call.runtime).SetReachabilityOverride(*r);
      Log::Info("[Script] network " + call.args[0]);
    });

// OnOff runs first, so a bad argument throws before anything is logged or sent. The log line then
// precedes whatever the focus callbacks log themselves.
const bool focus = RegisterScriptCommand("focus", "focus on|off", [](ScriptCall& call) {
  bool on = OnOff(call);
  Log::Info("[Script] focus " + call.args[0]);
  call.runtime.SendApplicationFocus(on);
});

// Same order as focus: check the argument, log, then send.
const bool pause = RegisterScriptCommand("pause", "pause on|off", [](ScriptCall& call) {
  bool on = OnOff(call);
  Log::Info("[Script] pause " + call.args[0]);
  call.runtime.SendApplicationPause(on);
});

// Reuses the runtime's store or adds one on first use, so set-key and expect-key work in a runtime
// that has not installed a store yet. The returned reference belongs to the runtime.
SqlitePrefs& StoreOf(Runtime& rt) {
  if (auto* s = rt.GetSystem<SqlitePrefs>()) return *s;
  return rt.AddSystem<SqlitePrefs>();
}

// "int N" or "string TEXT" from the words after the key.
void ParseTypedValue(ScriptCall& call, bool& isString, int& number, std::string& text) {
  // Argument 0 is the key, so the kind is argument 1 and the value argument 2. Only the output
  // that matches the kind is written; callers must look at isString before reading number or text.
  const std::string& kind = call.Arg(1);
  if (kind == "int") {
    call.ExpectArgs(3, 3);
    double v = call.Number(2);
    // The range test is written in negated form so that NaN, which fails both comparisons, is
    // refused too. It must come before the cast below, because converting an out-of-range double
    // to int is undefined. 2147483648 fails the range and 2.5 fails the floor test.
    if (!(v >= INT_MIN && v <= INT_MAX) || v != std::floor(v))
      throw ScriptError("'" + call.args[2] + "' is not a 32-bit integer");
    isString = false;
    number = static_cast<int>(v);
  } else if (kind == "string") {
    call.ExpectArgs(3, 3);
    isString = true;
    text = call.args[2];
  } else {
    throw ScriptError("the value is int N or string TEXT, not '" + kind + "'");
  }
}

// Stores a value as game code would (no save: the usual moments write it).
const bool setKey = RegisterScriptCommand(
    "set-key", "set-key KEY int N | set-key KEY string TEXT", [](ScriptCall& call) {
      // Everything is parsed before the store is touched, so a malformed command neither adds a
      // store nor changes a value.
      call.ExpectArgs(3, 3);
      bool isString = false;
      int number = 0;
      std::string text;
      ParseTypedValue(call, isString, number, text);
      SqlitePrefs& store = StoreOf(call.runtime);
      if (isString) store.SetString(call.args[0], text);
      else store.SetInt(call.args[0], number);
    });

// Compares by turning the stored entry and the expected value into the same text form. The kind is
// part of that text, so a stored string 5 does not match an expected int 5.
const bool expectKey = RegisterScriptCommand(
    "expect-key", "expect-key KEY int N | expect-key KEY string TEXT | expect-key KEY missing",
    [](ScriptCall& call) {
      call.ExpectArgs(2, 3);
      SqlitePrefs::Entry e;
      // The entry is read only if Find reports the key as present; otherwise the actual text is
      // just "missing".
      const bool present = StoreOf(call.runtime).Find(call.args[0], e);
      const std::string actual = !present ? "missing"
                                 : e.isString ? "string " + QuoteText(e.text)
                                              : "int " + std::to_string(e.number);
      std::string expected = "missing";
      // The word "missing" stands in the place of the kind and takes no value. With any other word
      // ParseTypedValue insists on three arguments, so "expect-key KEY int" without a number is
      // refused there.
      if (call.args[1] != "missing") {
        bool isString = false;
        int number = 0;
        std::string text;
        ParseTypedValue(call, isString, number, text);
        expected = isString ? "string " + QuoteText(text) : "int " + std::to_string(number);
      } else if (call.args.size() != 2) {
        throw ScriptError("expect-key KEY missing takes nothing more");
      }
      // The error shows both sides in full, which tells a wrong kind apart from a wrong value.
      if (actual != expected)
        throw ScriptError("expected key " + QuoteText(call.args[0]) + " " + expected + ", found " + actual);
    });

// The lambda is called on the spot during static initialisation to install the inspector; the
// constant exists only to make that call happen.
const bool keys = [] {
  SetKeyInspector([](Runtime& rt, const std::string& key) -> std::optional<std::string> {
    // Uses GetSystem rather than StoreOf so that inspecting a key never adds a store to the
    // runtime. No store and no such key both give nullopt.
    SqlitePrefs* store = rt.GetSystem<SqlitePrefs>();
    SqlitePrefs::Entry e;
    if (!store || !store->Find(key, e)) return std::nullopt;
    return e.isString ? "string " + QuoteText(e.text) : "int " + std::to_string(e.number);
  });
  return true;
}();

std::string Format(const Color& c) {
  return "(" + FormatNumber(c.r) + ", " + FormatNumber(c.g) + ", " + FormatNumber(c.b) + ", " +
         FormatNumber(c.a) + ")";
}

// A source without a clip gives an empty name, so the inspector below need not test for null.
std::string ClipName(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name() : ""; }

// The array exists for its initialisers: building it at static initialisation runs each
// registration in turn. An inspector gets its component as const and only adds named values to the
// Inspection.
const bool inspectors[] = {
    RegisterInspector<AudioSource>([](const AudioSource& s, Inspection& out) {
      out.Add("clip", ClipName(s.clip));
      out.Add("playing", s.isPlaying());
      out.Add("paused", s.isPaused());
      out.Add("time", s.time());
      out.Add("voices", static_cast<int>(s.voices().size()));
      out.Add("volume", s.volume);
      out.Add("pitch", s.pitch);
      out.Add("loop", s.loop);
      out.Add("mute", s.mute);
    }),
    RegisterInspector<AudioListener>([](const AudioListener&, Inspection& out) {
      // The volume is read through the class, not the instance, so every listener reports the same
      // value.
      out.Add("masterVolume", AudioListener::volume());
    }),
    RegisterInspector<Animator>([](const Animator& a, Inspection& out) {
      // Builds text such as {braking=true, lights=false}. A list longer than its opening brace
      // already has an entry, which is when a comma is needed; no booleans gives {}.
      std::string list = "{";
      for (const auto& [name, value] : a.booleans())
        list += (list.size() > 1 ? ", " : "") + name + "=" + (value ? "true" : "false");
      out.AddRaw("bools", list + "}");
    }),
    RegisterInspector<Animation>([](const Animation& a, Inspection& out) {
      out.Add("playing", a.playingClip());
      out.Add("time", a.time());
    }),
    RegisterInspector<PlayableDirector>([](const PlayableDirector& d, Inspection& out) {
      out.Add("playing", d.isPlaying());
      out.Add("time", d.time());
      out.Add("duration", d.duration);
      out.Add("reachedEnd", d.reachedEnd());
    }),
    RegisterInspector<ParticleSystem>([](const ParticleSystem& p, Inspection& out) {
      out.Add("playing", p.isPlaying());
      out.Add("emitting", p.isEmitting());
      out.Add("time", p.time());
    }),
    RegisterInspector<WaypointFollower>([](const WaypointFollower& f, Inspection& out) {
      out.Add("speed", f.speed);
      out.Add("currentWaypoint", f.currentWaypoint);
      out.Add("waypoints", f.waypoints.Length());
      out.Add("loop", f.loop);
      out.Add("finished", f.finished());
    }),
    RegisterInspector<MeshRenderer>([](const MeshRenderer& r, Inspection& out) {
      out.Add("shape", ToString(r.mesh.kind));
      out.Add("size", r.mesh.size);
    }),
    RegisterInspector<Renderer>([](const Renderer& r, Inspection& out) {
      // Material names are quoted but an empty slot is a bare null, so a material that happens to
      // be called "null" can still be told apart. Slots keep their order.
      std::string list = "[";
      for (const auto& m : r.sharedMaterials)
        list += (list.size() > 1 ? ", " : "") + (m ? QuoteText(m->name) : std::string("null"));
      out.AddRaw("materials", list + "]");
      out.Add("propertyBlock", r.HasPropertyBlock());
    }),
    RegisterInspector<Camera>([](const Camera& c, Inspection& out) {
      out.Add("fieldOfView", c.fieldOfView);
      out.Add("near", c.nearClipPlane);
      out.Add("far", c.farClipPlane);
      out.Add("depth", c.depth);
      out.Add("depthTextureMode", c.depthTextureMode);
    }),
    RegisterInspector<Light>([](const Light& l, Inspection& out) {
      out.AddRaw("color", Format(l.color));
      out.Add("intensity", l.intensity);
      // The enumeration is reported as its underlying number.
      out.Add("shadows", static_cast<int>(l.shadows));
    }),
    RegisterInspector<ReflectionProbe>([](const ReflectionProbe& p, Inspection& out) {
      out.Add("resolution", p.resolution);
      out.Add("rendersFinished", p.rendersFinished());
    }),
};

}  // namespace
}  // namespace truck
