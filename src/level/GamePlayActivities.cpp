#include "level/GamePlay.h"

namespace truck {

// The roadside activities. Bound by name so the scene's buttons resolve; each operation does
// nothing until its behaviour is written here.
void GamePlay::parking() {}
void GamePlay::parkEnd() {}
void GamePlay::eat() {}
void GamePlay::eatEnd() {}
void GamePlay::fuelFilled() {}
void GamePlay::Warning() {}

void GamePlay::RegisterActivities(ClassBuilder<GamePlay>& c) {
  c.Op("parking", &GamePlay::parking);
  c.Op("parkEnd", &GamePlay::parkEnd);
  c.Op("eat", &GamePlay::eat);
  c.Op("eatEnd", &GamePlay::eatEnd);
  c.Op("fuelFilled", &GamePlay::fuelFilled);
  c.Op("Warning", &GamePlay::Warning);
}

}  // namespace truck
