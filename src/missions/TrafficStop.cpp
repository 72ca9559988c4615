// A traffic vehicle gives way while the player's truck or its trailer is inside its trigger: its
// own body's drag stops it. Each exit lets it go again, even while the other body is still in.
#include "missions/TruckPlayer.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace truck {
namespace {
bool GivesWayTo(const GameObject& other) { return other.CompareTag("Player") || other.CompareTag("Trailer"); }
}  // namespace

void TrafficStop::OnTriggerEnter(GameObject& other) {
  if (!GivesWayTo(other)) return;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->drag = kStoppedDrag;
}

void TrafficStop::OnTriggerExit(GameObject& other) {
  if (!GivesWayTo(other)) return;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->drag = kDrivingDrag;
}

TRUCK_REGISTER_COMPONENT(TrafficStop, [](auto&) {});

}  // namespace truck
