#pragma once
// Moves a truck's wiper blades while the wipers' animator has "WiperOn" set: each blade (a child
// of this object) swings about its own pivot across the windscreen and back; off, they rest
// where they started.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace truck {

class WiperSweep : public Component {
 public:
  float sweepAngle = 100;  // degrees about the pivot's z axis from rest to the far end of the stroke
  float period = 1.2f;     // s of one stroke across and back

  void Start() override;
  void Update() override;

 private:
  std::vector<Vec3> rest_;  // each blade's resting local angles, degrees
  double phase_ = 0;        // s into the stroke
};

}  // namespace truck
