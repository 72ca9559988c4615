#include "level/GamePlay.h"
#include "level/LevelSetup.h"

namespace truck {

// The intro cutscenes and their skipping. For now each intro only hands the truck over:
// it lets the level's cutscene timeline run its length, then shows the start-engine button.

Sequence GamePlay::Level1() {
  co_await Wait(level::CutsceneLength(Timelines[0]));
  Startengine->SetActive(true);
}

Sequence GamePlay::Level2() {
  co_await Wait(level::CutsceneLength(Timelines[3]));
  Startengine->SetActive(true);
}

Sequence GamePlay::Level3() {
  co_await Wait(level::CutsceneLength(Timelines[5]));
  Startengine->SetActive(true);
}

Sequence GamePlay::Level4() {
  co_await Wait(level::CutsceneLength(Timelines[9]));
  Startengine->SetActive(true);
}

Sequence GamePlay::Level5() {
  co_await Wait(level::CutsceneLength(Timelines[11]));
  Startengine->SetActive(true);
}

// Bound by name so the skip buttons resolve; they do nothing yet.
void GamePlay::SkipScene() {}
void GamePlay::Skip_Interstitial() {}
void GamePlay::Skip_infewSeconds() {}
void GamePlay::Skip() {}

void GamePlay::RegisterIntros(ClassBuilder<GamePlay>& c) {
  c.Op("SkipScene", &GamePlay::SkipScene);
  c.Op("Skip_Interstitial", &GamePlay::Skip_Interstitial);
  c.Op("Skip_infewSeconds", &GamePlay::Skip_infewSeconds);
  c.Op("Skip", &GamePlay::Skip);
}

}  // namespace truck
