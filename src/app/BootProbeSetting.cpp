// `boot.probe_url`: the address the boot object's connection probe fetches (plain http, always
// up). Tests point it at a loopback port so that they need no network.
#include "ads/AdsRemoteCheck.h"
#include "app/RuntimeSetup.h"
#include "runtime/Settings.h"

namespace truck {
namespace {
const bool declared = Settings::DeclareLocation("boot.probe_url");

// After the command-line settings (order 100).
const bool step = RegisterSetupStep(200, "boot probe address", [](Runtime&, const Options&) {
  AdsRemoteCheck::probeAddress =
      Settings::GetString("boot.probe_url", AdsRemoteCheck::kDefaultProbeAddress);
  return std::string();
});
}  // namespace
}  // namespace truck
