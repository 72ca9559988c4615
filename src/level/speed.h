#pragma once
// The HUD speedometer: the speed of the first truck of the scene that is there and active, in
// whole km/h (halves to the even neighbour), as " 42 KM/H".
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class speed : public Component {
 public:
  Array<Ref<Rigidbody>> carRigidbodies;  // the scene's trucks, the driven one first found
  Ref<Text> speedText;

  // The text for `kmh`; writes nothing to the heap for any speed a truck reaches.
  static void Format(float kmh, std::string& out);

  void Update() override;
};

}  // namespace truck
