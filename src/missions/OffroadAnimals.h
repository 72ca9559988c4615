#pragma once
// On a trigger volume beside the track: sends its flock flying when the truck passes, once.
// Each pigeon has a legacy animation "fly" and a waypoint follower.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class OffroadAnimals : public Component {
 public:
  Array<Ref<GameObject>> Pigeon;

  void OnTriggerEnter(GameObject& other) override;
};

// Sets a bird flying: its "fly" clip and its path follower.
void FlyAway(GameObject& bird);

}  // namespace truck
