#include "level/OffroadGameplay.h"

namespace truck {

// The roadside activities. Bound by name so the scene's buttons resolve; each operation does
// nothing until its behaviour is written here.
void OffroadGameplay::parking() {}
void OffroadGameplay::parkEnd() {}
void OffroadGameplay::eat() {}
void OffroadGameplay::eatEnd() {}
void OffroadGameplay::fuelFilled() {}
void OffroadGameplay::Warning() {}

void OffroadGameplay::RegisterActivities(ClassBuilder<OffroadGameplay>& c) {
  c.Op("parking", &OffroadGameplay::parking);
  c.Op("parkEnd", &OffroadGameplay::parkEnd);
  c.Op("eat", &OffroadGameplay::eat);
  c.Op("eatEnd", &OffroadGameplay::eatEnd);
  c.Op("fuelFilled", &OffroadGameplay::fuelFilled);
  c.Op("Warning", &OffroadGameplay::Warning);
}

}  // namespace truck
