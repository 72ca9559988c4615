#pragma once
// Bullet's raycast vehicle, with the wheel friction worked out before the suspension pushes.
// Bullet applies this step's suspension impulses first and then computes the friction from the
// chassis velocity they leave: whenever the springs carry a load that is not centred on the
// chassis (a coupled trailer on the hitch, a trailer's nose on its landing legs), they spin the
// chassis for an instant, the contact points seem to slide backwards, and the friction pushes
// the vehicle forwards. Gravity and the joint take the spin back within the step, the push
// stays: a parked rig crept at 2 cm/s with every brake on.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace truck {

class KitVehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateVehicle(btScalar step) override;
};

}  // namespace truck
