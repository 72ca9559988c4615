// `--autoplay campaign`, `--seed N` and `--faults SPEC`.
#include "app/Campaign.h"
#include "app/CampaignFaults.h"
#include "app/RuntimeSetup.h"
#include "runtime/NumberInput.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

constexpr const char* kCampaignClockStart = "2026-12-24T09:00:00";  // local wall clock

std::string CheckAutoplay(const std::string& v) {
  return v == "campaign" ? std::string() : "--autoplay: unknown autoplay '" + v + "' (campaign)";
}
// Seeds reach the advert network through a double: above 2^53 two seeds would be one.
constexpr long long kMaxSeed = (1LL << 53) - 1;

std::string CheckSeed(const std::string& v) {
  std::string why;
  return ParseWholeNumber(v, 0, kMaxSeed, why) ? std::string() : "--seed: " + why;
}

const bool flags =
    RegisterFlag({"--autoplay", "campaign",
                  "headless: play the whole game from a fresh install (or from the stored "
                  "progress) and report levels, coins, adverts and the stored progress"}) &&
    RegisterFlag({"--seed", "N", "the campaign's seed (adverts, faults), 0 to 9007199254740991; default 1"}) &&
    RegisterFlag({"--faults", "SPEC",
                  "campaign faults at seeded moments: all, or a list of no-fill, load-fail, "
                  "show-fail, config-fail, throttle, pending, network, focus, pause"}) &&
    RegisterFlagCheck("--autoplay", CheckAutoplay) && RegisterFlagCheck("--seed", CheckSeed) &&
    RegisterFlagCheck("--faults", CampaignFaults::Check);

// Before the engine systems start: the advert network takes the campaign's seed and the
// remote-config backend the run-wide fault.
const bool step = RegisterSetupStep(150, "campaign", [](Runtime&, const Options& o) {
  if (!o.Has("--autoplay")) return std::string();
  const std::uint64_t seed = CampaignSeed(o);
  if (o.Has("--seed")) Settings::Set("ads.seed", std::to_string(seed));
  // The calendar starts on a fixed morning, so the days' rewards repeat from run to run.
  if (!Settings::Find("clock.start")) Settings::Set("clock.start", kCampaignClockStart);
  if (auto spec = o.Value("--faults")) {
    CampaignFaults faults(*spec, seed);
    if (!faults.remoteConfigFetch().empty())
      Settings::Set("remote-config.fetch", faults.remoteConfigFetch());
  }
  return std::string();
});

}  // namespace

std::uint64_t CampaignSeed(const Options& o) {
  auto v = o.Value("--seed");
  return v ? std::stoull(*v) : 1;
}

}  // namespace truck
