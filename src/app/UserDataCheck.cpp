// Without HOME there is no default data directory; the game stops rather than guess one (the
// working directory would scatter progress wherever it was started).
#include "app/RuntimeSetup.h"
#include "runtime/DataDir.h"

namespace truck {
namespace {
const bool step = RegisterSetupStep(100, "user data", [](Runtime&, const Options&) {
  return DataDir::Known() ? std::string() : std::string(DataDir::kUnknownMessage);
});
}  // namespace
}  // namespace truck
