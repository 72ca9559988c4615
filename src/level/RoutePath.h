#pragma once
// The ground path of one route leg: waypoints along the road from where the leg starts to the
// trigger it leads to. It sits on the leg's route arrow object, so the arrow that the mission
// code shows and the path that the autopilot, the map and the tests read are the same data.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace truck {

class RoutePath : public Component {
 public:
  Array<Vec3> points;          // world positions (m), in driving order
  Ref<GameObject> target;      // the trigger volume the leg ends in; may be null
  std::string targetTag;       // that trigger's tag, for tools ("Checkpoint", "L1Trailer", ...)
  float speedLimit = 40.0f;    // km/h the autopilot keeps on straight parts of this leg
};

}  // namespace truck
