#include "menus/SliderMove.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace truck {

void SliderMove::Awake() {
  distance = Distance(startPoint->transform().position(), destinationPoint->transform().position());
  startTime = static_cast<float>(Time::time());
}

void SliderMove::Update() {
  // The speed scales the time travelled, so that it is a speed whenever the object starts.
  const float travelled = (static_cast<float>(Time::time()) - startTime) * movementSpeed;
  const float f = distance > 0 ? std::clamp(travelled / distance, 0.0f, 1.0f) : 1.0f;
  const Vec3 a = startPoint->transform().position(), b = destinationPoint->transform().position();
  transform().SetPosition(a + (b - a) * f);
}

TRUCK_REGISTER_COMPONENT(SliderMove, [](auto& c) {
  c.Field("startPoint", &SliderMove::startPoint);
  c.Field("destinationPoint", &SliderMove::destinationPoint);
  c.Field("movementSpeed", &SliderMove::movementSpeed);
});

}  // namespace truck
