#include "missions/OffroadAnimals.h"

#include "level/LevelSetup.h"
#include "platform/Animation.h"
#include "platform/Physics.h"

namespace truck {

namespace {
constexpr const char* kFlyClip = "fly";
constexpr const char* kPlayerTag = "Player";
}  // namespace

void FlyAway(GameObject& bird) {
  level::Require<Animation>(bird, "Animation").Play(kFlyClip);
  level::Require<WaypointFollower>(bird, "WaypointFollower").SetEnabled(true);
}

// The collider goes off first, inside the contact, so the flock is sent up once even when the
// rest fails on a missing bird.
void OffroadAnimals::OnTriggerEnter(GameObject& other) {
  Guarded([&] {
    if (!other.CompareTag(kPlayerTag)) return;
    level::Require<BoxCollider>(gameObject(), "BoxCollider").SetEnabled(false);
    for (const Ref<GameObject>& bird : Pigeon) FlyAway(*bird);
  });
}

TRUCK_REGISTER_COMPONENT(OffroadAnimals,
                         [](auto& c) { c.Field("Pigeon", &OffroadAnimals::Pigeon); });

}  // namespace truck
