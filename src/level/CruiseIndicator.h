#pragma once
// The HUD's cruise-control line under the speedometer: "CRUISE 42" (the set speed in whole km/h)
// while cruise control holds the player's truck, empty otherwise.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class CruiseIndicator : public Component {
 public:
  Ref<Text> cruiseText;

  // The line for a set speed of `kmh`, or for none when `engaged` is false.
  static void Format(bool engaged, float kmh, std::string& out);

  void Update() override;
};

}  // namespace truck
