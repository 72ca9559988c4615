#pragma once
// The offroad mission script on each player truck of OffroadGameplay::Players and on the third
// level's fixed truck; only the active truck's copy receives contacts.
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class OffRoadTruckPlayer : public Component {
 public:
  Ref<GameObject> Gate;        // the gate trigger last entered or left; nothing reads it
  Ref<GameObject> CheckPoint;  // the checkpoint last entered; nothing reads it
  Ref<Text> TotalScore;        // coin texts of the level-complete panel
  Ref<Text> LevelScore;
  Ref<Animator> Truck2;  // the fixed truck's animator, started in its delivery cutscene
};

// On a trigger volume: sends its flock flying when the truck passes. Each pigeon has a legacy
// animation "fly" and a waypoint follower.
class OffroadAnimals : public Component {
 public:
  Array<Ref<GameObject>> Pigeon;
};

}  // namespace truck
