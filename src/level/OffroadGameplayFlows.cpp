#include "level/OffroadGameplay.h"

namespace truck {

// The end flows and advert breaks. Bound by name so the scene's buttons resolve; each operation
// does nothing until its behaviour is written here.
void OffroadGameplay::pause() {}
void OffroadGameplay::Resume() {}
void OffroadGameplay::RestartLevel() {}
void OffroadGameplay::home() {}
void OffroadGameplay::NextLevel() {}
void OffroadGameplay::RequestInterstitials() {}
void OffroadGameplay::NextInterstitialLevel() {}
void OffroadGameplay::HomeButtonInterstitials() {}
void OffroadGameplay::RestartLevelInterstitials() {}
void OffroadGameplay::PauseLevelInterstitials() {}
void OffroadGameplay::FailLevelInterstitials() {}

void OffroadGameplay::RegisterFlows(ClassBuilder<OffroadGameplay>& c) {
  c.Op("pause", &OffroadGameplay::pause);
  c.Op("Resume", &OffroadGameplay::Resume);
  c.Op("RestartLevel", &OffroadGameplay::RestartLevel);
  c.Op("home", &OffroadGameplay::home);
  c.Op("NextLevel", &OffroadGameplay::NextLevel);
  c.Op("RequestInterstitials", &OffroadGameplay::RequestInterstitials);
  c.Op("NextInterstitialLevel", &OffroadGameplay::NextInterstitialLevel);
  c.Op("HomeButtonInterstitials", &OffroadGameplay::HomeButtonInterstitials);
  c.Op("RestartLevelInterstitials", &OffroadGameplay::RestartLevelInterstitials);
  c.Op("PauseLevelInterstitials", &OffroadGameplay::PauseLevelInterstitials);
  c.Op("FailLevelInterstitials", &OffroadGameplay::FailLevelInterstitials);
}

}  // namespace truck
