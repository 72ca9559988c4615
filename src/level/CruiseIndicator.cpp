/*
 * Reads the cruise state from VehicleKit each frame and formats it straight into the HUD text's
 * own string.
 */
#include "level/CruiseIndicator.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/VehicleKit.h"

namespace truck {

void CruiseIndicator::Format(bool engaged, float kmh, std::string& out) {
  char buf[32] = "";
  // Rounds to the nearest whole number, so 41.6 shows as "CRUISE 42"; when not engaged, buf stays
  // empty.
  if (engaged) std::snprintf(buf, sizeof buf, "CRUISE %lld", std::llrint(kmh));
  if (out != buf) out = buf;  // a steady line touches nothing
}

void CruiseIndicator::Update() {
  if (Text* t = cruiseText.get()) Format(VehicleKit::CruiseEngaged(), VehicleKit::CruiseSpeed(), t->text);
}

TRUCK_REGISTER_COMPONENT(CruiseIndicator, [](auto& c) { c.Field("cruiseText", &CruiseIndicator::cruiseText); });

}  // namespace truck
