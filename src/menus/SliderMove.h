#pragma once
// Moves its object from a start point to an end point over game time, `movementSpeed` world
// units per second, and stops at the end.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class SliderMove : public Component {
 public:
  Ref<GameObject> startPoint, destinationPoint;
  float movementSpeed = 1;  // m/s
  float distance = 0;       // m
  float startTime = 0;      // s of game time

  void Awake() override;
  void Update() override;
};

}  // namespace truck
