#include "level/GamePlay.h"

namespace truck {

// The end flows and advert breaks. Bound by name so the scene's buttons resolve; each operation
// does nothing until its behaviour is written here.
void GamePlay::pause() {}
void GamePlay::Resume() {}
void GamePlay::RestartLevel() {}
void GamePlay::home() {}
void GamePlay::NextLevel() {}
void GamePlay::RequestInterstitials() {}
void GamePlay::NextInterstitialLevel() {}
void GamePlay::HomeButtonInterstitials() {}
void GamePlay::RestartLevelInterstitials() {}
void GamePlay::PauseLevelInterstitials() {}
void GamePlay::FailLevelInterstitials() {}

void GamePlay::RegisterFlows(ClassBuilder<GamePlay>& c) {
  c.Op("pause", &GamePlay::pause);
  c.Op("Resume", &GamePlay::Resume);
  c.Op("RestartLevel", &GamePlay::RestartLevel);
  c.Op("home", &GamePlay::home);
  c.Op("NextLevel", &GamePlay::NextLevel);
  c.Op("RequestInterstitials", &GamePlay::RequestInterstitials);
  c.Op("NextInterstitialLevel", &GamePlay::NextInterstitialLevel);
  c.Op("HomeButtonInterstitials", &GamePlay::HomeButtonInterstitials);
  c.Op("RestartLevelInterstitials", &GamePlay::RestartLevelInterstitials);
  c.Op("PauseLevelInterstitials", &GamePlay::PauseLevelInterstitials);
  c.Op("FailLevelInterstitials", &GamePlay::FailLevelInterstitials);
}

}  // namespace truck
