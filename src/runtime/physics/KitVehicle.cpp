#include "runtime/physics/KitVehicle.h"

#include <algorithm>

namespace truck {
namespace {
constexpr btScalar kAirborneSpinKept = 0.99f;  // share of its spin a wheel off the ground keeps per step
}  // namespace

void KitVehicle::updateVehicle(btScalar step) {
  for (int i = 0; i < getNumWheels(); ++i) updateWheelTransform(i, false);
  for (int i = 0; i < getNumWheels(); ++i) rayCast(m_wheelInfo[i]);
  updateSuspension(step);
  updateFriction(step);
  btRigidBody& chassis = *getRigidBody();
  for (int i = 0; i < getNumWheels(); ++i) {
    const btWheelInfo& w = m_wheelInfo[i];
    const btScalar force = std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
    chassis.applyImpulse(w.m_raycastInfo.m_contactNormalWS * force * step,
                         w.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition());
  }
  // The wheels turn with the chassis over the ground (their spin shows as rpm).
  const btMatrix3x3& basis = getChassisWorldTransform().getBasis();
  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& w = m_wheelInfo[i];
    if (w.m_raycastInfo.m_isInContact) {
      const btVector3 at = w.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
      const btVector3& n = w.m_raycastInfo.m_contactNormalWS;
      btVector3 forward = basis.getColumn(getForwardAxis());
      forward -= n * forward.dot(n);
      w.m_deltaRotation = forward.dot(chassis.getVelocityInLocalPoint(at)) * step / w.m_wheelsRadius;
    }
    w.m_rotation += w.m_deltaRotation;
    w.m_deltaRotation *= kAirborneSpinKept;
  }
}

}  // namespace truck
