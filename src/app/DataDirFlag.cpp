// `--data-dir DIR`: where stored progress and event logs live.
#include "app/RuntimeSetup.h"
#include "runtime/DataDir.h"

namespace truck {
namespace {
const bool flag = RegisterFlag({"--data-dir", "DIR",
                                "user data directory (default $XDG_DATA_HOME/truckgame)", false, true});
const bool step = RegisterSetupStep(100, "data dir", [](Runtime&, const Options& o) {
  if (auto dir = o.Value("--data-dir")) DataDir::Set(*dir);
  return std::string();
});
}  // namespace
}  // namespace truck
