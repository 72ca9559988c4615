#pragma once
// The main menu controller. The level numbers carry the player's choice from the menu into a play
// scene; they live for the process, start at 0 and are never stored.
#include "platform/Component.h"

namespace truck {

class MainMenu : public Component {
 public:
  static inline int levelno = 0;          // city level index to play, 0..4 (5 after the last)
  static inline int OffroadLevelno = 0;   // offroad level index to play
};

}  // namespace truck
