/*
 * Each frame, rewrites the text widget's own string with the player truck's gear and engine revs,
 * or empties it when the gearbox isn't manual or there is no player vehicle.
 */
#include "level/GearIndicator.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/VehicleKit.h"

namespace truck {

void GearIndicator::Format(bool shown, int gear, float rpm, std::string& out) {
  char buf[32] = "";
  if (shown) {
    char g[16];
    if (gear < 0) std::snprintf(g, sizeof g, "R");
    else if (gear == 0) std::snprintf(g, sizeof g, "N");
    else std::snprintf(g, sizeof g, "%d", gear);
    // llrint gives the nearest whole number, so 1449.6 in gear 3 reads "3  1450 rpm".
    std::snprintf(buf, sizeof buf, "%s  %lld rpm", g, std::llrint(rpm));
  }
  if (out != buf) out = buf;  // a steady line touches nothing
}

void GearIndicator::Update() {
  Text* t = gearText.get();
  if (!t) return;
  const VehicleController* v = VehicleKit::PlayerVehicle();
  const bool shown = v && VehicleKit::gearbox() == GearboxType::Manual;
  Format(shown, shown ? v->gear() : 0, shown ? v->engineRPM() : 0, t->text);
}

TRUCK_REGISTER_COMPONENT(GearIndicator, [](auto& c) { c.Field("gearText", &GearIndicator::gearText); });

}  // namespace truck
