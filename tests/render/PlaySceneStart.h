#pragma once
// A shipped play scene started at the current level with its intro skipped, as a player's skip
// leaves it: the level controller, or nullptr when the scene did not load.
#include <string>

#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "runtime/Runtime.h"

namespace truck::testing {

inline Component* StartSkippingIntro(Runtime& runtime, const char* scene) {
  if (!runtime.LoadNow(scene)) return nullptr;
  runtime.Frame();
  Component* level = std::string(scene) == "GamePlay" ? static_cast<Component*>(GamePlay::gamePlayInstance.get())
                                                       : OffroadGameplay::instance.get();
  if (!level || !level->CallOperation("Skip")) return nullptr;
  constexpr int kHandOverFrames = 120;  // the skip's cut and the hand-over to the controls
  for (int i = 0; i < kHandOverFrames; ++i) runtime.Frame();
  return level;
}

}  // namespace truck::testing
