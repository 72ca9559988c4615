// The built-in script commands: time, scenes, expectations and inspection.
#include <algorithm>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// The handler only records the pause in the call; the runner then runs frames until that many
// seconds have passed on the clock. The bool exists so that the registration runs as a static
// initialiser.
const bool wait = RegisterScriptCommand("wait", "wait SECONDS", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  double s = call.Number(0);
  // Number() has already refused text and non-finite values, so only the sign is left to check.
  // Zero is accepted.
  if (s < 0) throw ScriptError("wait needs a non-negative number of seconds");
  call.waitSeconds = s;
});

const bool quit = RegisterScriptCommand("quit", "quit", [](ScriptCall& call) {
  call.ExpectArgs(0, 0);
  call.runtime.RequestQuit();
});

const bool expectActive =
    RegisterScriptCommand("expect-active", "expect-active PATH", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      GameObject& o = call.Object(call.args[0]);
      // A path that matches nothing has already thrown in Object(). An object that is active
      // itself but not in the hierarchy has an inactive ancestor, which the message points out.
      if (!o.activeInHierarchy())
        throw ScriptError("expected " + call.args[0] + " to be active in the hierarchy" +
                          (o.activeSelf() ? " (a parent is inactive)" : ""));
    });

const bool expectInactive =
    RegisterScriptCommand("expect-inactive", "expect-inactive PATH", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      // FindAny gives null where Object() would throw, so a path with no object counts as inactive
      // and the expectation holds.
      GameObject* o = call.runtime.FindAny(call.args[0]);
      if (o && o->activeInHierarchy())
        throw ScriptError("expected " + call.args[0] + " to be inactive");
    });

const bool expectLog = RegisterScriptCommand("expect-log", "expect-log TEXT", [](ScriptCall& call) {
  if (call.rest.empty()) throw ScriptError("expect-log needs a text");
  // A single argument is taken from args, where its quotes are already gone: "engine on" in quotes
  // searches for engine on. Several bare words are searched for as typed, with their spacing,
  // through rest.
  std::string text = call.args.size() == 1 ? call.args[0] : call.rest;
  if (!Log::Contains(text)) throw ScriptError("expected a log line containing \"" + text + "\"");
});

const bool load = RegisterScriptCommand("load", "load SCENE", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  if (!call.runtime.LoadNow(call.args[0]))
    throw ScriptError("scene '" + call.args[0] + "' did not load");
});

const bool inspect = RegisterScriptCommand(
    "inspect", "inspect PATH | inspect CLASS | inspect CLASS.FIELD[INDEX]", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      call.print(Inspect(call.runtime, call.args[0]));
    });

const bool inspectKey = RegisterScriptCommand("inspect-key", "inspect-key KEY", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  const KeyInspectorHook& hook = KeyInspector();
  // Calling an empty std::function would throw std::bad_function_call; this check turns it into a
  // script error with a readable message.
  if (!hook) throw ScriptError("no preference store in this run");
  std::optional<std::string> value = hook(call.runtime, call.args[0]);
  // A key that is not stored is a result, not a failure. KEY coins prints key "coins" int 500 or
  // key "coins" missing.
  call.print("key " + QuoteText(call.args[0]) + " " + (value ? *value : std::string("missing")));
});

}  // namespace
}  // namespace truck

// ---------------------------------------------------------------- UI commands

#include "platform/UI.h"

namespace truck {
namespace {

// Why a player's tap on `o` would do nothing, or empty when it would reach it.
std::string WhyIgnored(const GameObject& o, const std::string& path) {
  if (!o.activeInHierarchy()) return path + " is not active in the hierarchy";
  // One disabled or non-interactable Selectable is enough to block the input. An object without
  // any Selectable, such as one with only PointerEvents, is blocked only by being inactive.
  for (auto* s : o.GetComponents<Selectable>()) {
    if (!s->enabled()) return path + " is disabled";
    if (!s->interactable) return path + " is not interactable";
  }
  return {};
}

const bool tap = RegisterScriptCommand("tap", "tap PATH", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  const std::string& path = call.args[0];
  GameObject& o = call.Object(path);
  auto* button = o.GetComponent<Button>();
  auto* toggle = o.GetComponent<Toggle>();
  auto* pointer = o.GetComponent<PointerEvents>();
  if (!button && !toggle && !pointer)
    throw ScriptError(path + " has no button, toggle or pointer events to tap");
  // Wrong targets throw and fail the script, but input that a player could not deliver is only
  // logged, and the script goes on. `type` and `slide` do the same.
  if (std::string why = WhyIgnored(o, path); !why.empty()) {
    Log::Info("[Script] tap ignored: " + why);
    return;
  }
  Log::Info("[Script] tap " + path);
  // Down and up come before the press and the click after it, so handlers run in the order of a
  // real tap. An object with several of these components gets all of their events.
  if (pointer) pointer->Fire(PointerEvents::Kind::PointerDown);
  if (pointer) pointer->Fire(PointerEvents::Kind::PointerUp);
  if (button) button->Press();
  if (toggle) toggle->Press();
  if (pointer) pointer->Fire(PointerEvents::Kind::PointerClick);
});

const bool type = RegisterScriptCommand("type", "type PATH TEXT", [](ScriptCall& call) {
  // There is no ExpectArgs because the text may be any number of words; Arg(0) still throws when
  // the path is absent.
  const std::string& path = call.Arg(0);
  GameObject& o = call.Object(path);
  auto* field = o.GetComponent<InputField>();
  if (!field) throw ScriptError(path + " has no text input");
  if (std::string why = WhyIgnored(o, path); !why.empty()) {
    Log::Info("[Script] type ignored: " + why);
    return;
  }
  field->Type(call.TextAfterFirstArg());
});

const bool slide = RegisterScriptCommand("slide", "slide PATH VALUE", [](ScriptCall& call) {
  call.ExpectArgs(2, 2);
  GameObject& o = call.Object(call.args[0]);
  auto* slider = o.GetComponent<Slider>();
  if (!slider) throw ScriptError(call.args[0] + " has no slider");
  if (std::string why = WhyIgnored(o, call.args[0]); !why.empty()) {
    Log::Info("[Script] slide ignored: " + why);
    return;
  }
  // VALUE is read only here, so an ignored slide never reports a bad number.
  slider->SetValue(static_cast<float>(call.Number(1)));
});

const bool expectText =
    RegisterScriptCommand("expect-text", "expect-text PATH TEXT", [](ScriptCall& call) {
      const std::string& path = call.Arg(0);
      GameObject& o = call.Object(path);
      const std::string want = call.TextAfterFirstArg();
      std::string have;
      // The input field takes precedence over a Text component, so an object with both is compared
      // by what the field holds.
      if (auto* f = o.GetComponent<InputField>()) have = f->text();
      else if (auto* t = o.GetComponentInChildren<Text>(true)) have = t->text;
      else throw ScriptError(path + " has no text");
      // The whole text must match exactly, including case and spaces; a partial match fails.
      if (have != want)
        throw ScriptError("expected " + path + " to read " + QuoteText(want) + ", it reads " +
                          QuoteText(have));
    });

const bool expectInteractable = RegisterScriptCommand(
    "expect-interactable", "expect-interactable PATH [true|false]", [](ScriptCall& call) {
      call.ExpectArgs(1, 2);
      const std::string& path = call.args[0];
      bool want = true;
      if (call.args.size() == 2) {
        // Other spellings such as True or 1 are refused here, because the comparison below would
        // silently read them as false.
        if (call.args[1] != "true" && call.args[1] != "false")
          throw ScriptError("expect-interactable takes true or false");
        want = call.args[1] == "true";
      }
      auto* s = call.Object(path).GetComponent<Selectable>();
      if (!s) throw ScriptError(path + " has no button, slider, toggle or input");
      // Only the component's own flag is compared. Unlike WhyIgnored, this looks at neither
      // activity nor enabled(), so an inactive object can still meet the expectation.
      if (s->interactable != want)
        throw ScriptError("expected " + path + (want ? " to be interactable" : " not to be interactable"));
    });

}  // namespace
}  // namespace truck
