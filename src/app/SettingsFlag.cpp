// `--set NAME=VALUE`: engine settings from the command line.
#include "app/RuntimeSetup.h"
#include "runtime/Settings.h"

namespace truck {
namespace {
std::string Check(const std::string& kv) {
  // Splits at the first equals sign: a=b=c sets a to b=c. An empty name is refused here, an empty
  // value is left to CheckValue.
  auto eq = kv.find('=');
  if (eq == std::string::npos || eq == 0) return "--set needs NAME=VALUE, got '" + kv + "'";
  if (std::string error = Settings::CheckValue(kv.substr(0, eq), kv.substr(eq + 1)); !error.empty())
    return "--set " + error;
  return {};
}

const bool flag = RegisterFlag({"--set", "NAME=VALUE",
                                "set an engine setting (fault injection, device overrides)", true});
const bool checked = RegisterFlagCheck("--set", Check);
// Order 100 lets the later steps read these settings. Pairs apply in the order given, and those
// before a bad one stay set.
const bool step = RegisterSetupStep(100, "settings", [](Runtime&, const Options& o) {
  auto it = o.flags.find("--set");
  if (it == o.flags.end()) return std::string();
  for (const std::string& kv : it->second) {
    if (std::string error = Check(kv); !error.empty()) return error;
    auto eq = kv.find('=');
    Settings::Set(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return std::string();
});
}  // namespace
}  // namespace truck
