// Installs the simulated advert network and the analytics sinks on every runtime.
// Settings: `ads.network` (profile file, default ad_network.json of the content directory),
// `ads.seed`,
// `ads.consent_required`, `ads.consent_form` (obtained, dismissed, error).
#include <filesystem>

#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/Settings.h"
#include "runtime/ads/SimulatedAdNetwork.h"
#include "runtime/analytics/AnalyticsSinks.h"

namespace truck {
namespace {
// Seeds stay below 2^53 so that every one reads back exactly through a double.
const bool declared = Settings::DeclareNumber("ads.seed", {0, 9007199254740991.0, true}) &&
                      Settings::DeclareChoice("ads.consent_form", {"obtained", "dismissed", "error"}) &&
                      Settings::DeclareLocation("ads.network");

const bool step = RegisterSetupStep(200, "ads and analytics", [](Runtime& rt, const Options& o) {
  // The scene step applies --content later; the profile must come from the same tree.
  const std::filesystem::path content =
      o.Value("--content") ? std::filesystem::path(*o.Value("--content")) : ContentDir();
  const std::string path = Settings::GetString("ads.network", (content / "ad_network.json").string());
  ads::NetworkProfile profile;
  try {
    profile = ads::NetworkProfile::FromFile(path);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  profile.seed = static_cast<std::uint64_t>(
      Settings::GetNumber("ads.seed", static_cast<double>(profile.seed)));
  profile.consent.required = Settings::GetBool("ads.consent_required", profile.consent.required);
  const std::string form = Settings::GetString("ads.consent_form", profile.consent.formResult);
  if (form != "obtained" && form != "dismissed" && form != "error")
    return "ads.consent_form must be obtained, dismissed or error, got '" + form + "'";
  profile.consent.formResult = form;
  if (!ads::SimulatedAdNetwork::Of(rt)) rt.AddSystem<ads::SimulatedAdNetwork>(rt, profile);
  if (!rt.GetSystem<analytics::AnalyticsSinks>()) rt.AddSystem<analytics::AnalyticsSinks>(rt);
  return std::string();
});
}  // namespace
}  // namespace truck
