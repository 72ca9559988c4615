/*
 * Sums distance and time in fractions each frame and passes whole metres and seconds to
 * DrivingStats, periodically and on disable. The first running frame that finds the panel active
 * also records the delivery, once.
 */
#include "level/DrivingStatsRecorder.h"

#include <cmath>

#include "core/DrivingStats.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck {

void DrivingStatsRecorder::Update() {
  const double dt = Time::deltaTime();
  // With game time stopped nothing is counted, and a panel shown meanwhile is noticed on the next
  // running frame.
  if (dt <= 0) return;
  seconds_ += dt;
  levelSeconds_ += dt;
  if (VehicleController* v = VehicleKit::PlayerVehicle(); v && v->IsActiveAndEnabled())
    if (const Rigidbody* b = v->GetComponent<Rigidbody>()) {
      const Vec3 u = b->velocity();
      // Horizontal speed only: 3 and 4 m/s along x and z make 5 m/s, or 0.1 m in 0.02 s.
      metres_ += std::sqrt(u.x * u.x + u.z * u.z) * dt;
    }
  const GameObject* panel = completePanel.get();
  if (!delivered_ && panel && panel->activeSelf()) {
    delivered_ = true;
    Flush();
    DrivingStats::RecordDelivery(bestTimeKey, levelSeconds_);
  }
  if ((sinceFlush_ += dt) >= kFlushPeriod) Flush();
}

// Whole units go to the store; the fractions wait for the next flush.
void DrivingStatsRecorder::Flush() {
  sinceFlush_ = 0;
  const int metres = static_cast<int>(metres_), seconds = static_cast<int>(seconds_);
  if (metres == 0 && seconds == 0) return;
  DrivingStats::Add(metres, seconds);
  // Of 12.7 m, 12 are stored and 0.7 stays.
  metres_ -= metres;
  seconds_ -= seconds;
}

TRUCK_REGISTER_COMPONENT(DrivingStatsRecorder, [](auto& c) {
  c.Field("completePanel", &DrivingStatsRecorder::completePanel);
  c.Field("bestTimeKey", &DrivingStatsRecorder::bestTimeKey);
});

}  // namespace truck
