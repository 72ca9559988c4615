// The built-in script commands: time, scenes, expectations and inspection.
#include <algorithm>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#include "runtime/SceneBindings.h"

namespace truck {
namespace {

const bool wait = RegisterScriptCommand("wait", "wait SECONDS", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  double s = call.Number(0);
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
      if (!o.activeInHierarchy())
        throw ScriptError("expected " + call.args[0] + " to be active in the hierarchy" +
                          (o.activeSelf() ? " (a parent is inactive)" : ""));
    });

const bool expectInactive =
    RegisterScriptCommand("expect-inactive", "expect-inactive PATH", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      GameObject* o = call.runtime.FindAny(call.args[0]);
      if (o && o->activeInHierarchy())
        throw ScriptError("expected " + call.args[0] + " to be inactive");
    });

const bool expectLog = RegisterScriptCommand("expect-log", "expect-log TEXT", [](ScriptCall& call) {
  if (call.rest.empty()) throw ScriptError("expect-log needs a text");
  std::string text = call.args.size() == 1 ? call.args[0] : call.rest;
  if (!Log::Contains(text)) throw ScriptError("expected a log line containing \"" + text + "\"");
});

const bool load = RegisterScriptCommand("load", "load SCENE", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  if (!call.runtime.LoadNow(call.args[0]))
    throw ScriptError("scene '" + call.args[0] + "' did not load");
});

const bool inspect = RegisterScriptCommand(
    "inspect", "inspect PATH | inspect CLASS.FIELD[INDEX]", [](ScriptCall& call) {
      call.ExpectArgs(1, 1);
      const std::string& what = call.args[0];
      if (GameObject* o = call.runtime.FindAny(what)) {
        call.print(InspectObject(*o));
        return;
      }
      call.print(InspectBinding(call.runtime, what));
    });

const bool inspectKey = RegisterScriptCommand("inspect-key", "inspect-key KEY", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  const KeyInspectorHook& hook = KeyInspector();
  if (!hook) throw ScriptError("no preference store in this run");
  std::optional<std::string> value = hook(call.runtime, call.args[0]);
  call.print("key " + QuoteText(call.args[0]) + " " + (value ? *value : std::string("missing")));
});

}  // namespace
}  // namespace truck
