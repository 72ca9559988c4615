#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"

namespace truck {

// The intro cutscenes and their skipping. For now each intro only hands the truck over:
// it lets the level's cutscene timeline run its length, then shows the start-engine button.

Sequence OffroadGameplay::Level1() {
  co_await Wait(level::CutsceneLength(Timelines[0]));
  Startengine->SetActive(true);
}

Sequence OffroadGameplay::Level2() {
  co_await Wait(level::CutsceneLength(Timelines[2]));
  Startengine->SetActive(true);
}

Sequence OffroadGameplay::Level3() {
  co_await Wait(level::CutsceneLength(Timelines[5]));
  Startengine->SetActive(true);
}

Sequence OffroadGameplay::Level4() {
  co_await Wait(level::CutsceneLength(Timelines[7]));
  Startengine->SetActive(true);
}

Sequence OffroadGameplay::Level5() {
  co_await Wait(level::CutsceneLength(Timelines[9]));
  Startengine->SetActive(true);
}

// Bound by name so the skip buttons resolve; they do nothing yet.
void OffroadGameplay::SkipScene() {}
void OffroadGameplay::Skip_Interstitial() {}
void OffroadGameplay::Skip_infewSeconds() {}
void OffroadGameplay::Skip() {}
void OffroadGameplay::skippi() {}

void OffroadGameplay::RegisterIntros(ClassBuilder<OffroadGameplay>& c) {
  c.Op("SkipScene", &OffroadGameplay::SkipScene);
  c.Op("Skip_Interstitial", &OffroadGameplay::Skip_Interstitial);
  c.Op("Skip_infewSeconds", &OffroadGameplay::Skip_infewSeconds);
  c.Op("Skip", &OffroadGameplay::Skip);
  c.Op("skippi", &OffroadGameplay::skippi);
}

}  // namespace truck
