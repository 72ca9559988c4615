// Waiting for the game instead of for the clock: in a windowed run frames take what the machine
// gives them, so a script that clicks a button when it appears should wait for the button.
#include "platform/GameObject.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

constexpr double kDefaultWaitForSeconds = 60.0;  // clock seconds before wait-for fails

const bool waitFor = RegisterScriptCommand(
    "wait-for", "wait-for PATH active|inactive [TIMEOUT]", [](ScriptCall& call) {
      call.ExpectArgs(2, 3);
      const std::string path = call.args[0];
      const std::string& state = call.args[1];
      if (state != "active" && state != "inactive")
        throw ScriptError("wait-for needs active or inactive, got '" + state + "'");
      const double timeout = call.args.size() == 3 ? call.Number(2) : kDefaultWaitForSeconds;
      if (timeout <= 0) throw ScriptError("wait-for needs a positive timeout");
      Runtime* rt = &call.runtime;
      const bool wantActive = state == "active";
      auto holds = [rt, path, wantActive] {
        GameObject* o = rt->FindAny(path);
        return (o && o->activeInHierarchy()) == wantActive;
      };
      if (holds()) return;
      call.waitUntil = holds;
      call.waitTimeout = timeout;
      call.waitingFor = path + " to be " + state;
    });

}  // namespace
}  // namespace truck
