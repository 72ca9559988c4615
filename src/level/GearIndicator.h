#pragma once
// The HUD's gear and revs line under the speedometer with the manual gearbox: "3  1450 rpm"
// ("N" neutral, "R" reverse); empty with the automatic or without a player truck.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class GearIndicator : public Component {
 public:
  Ref<Text> gearText;

  // The line for `gear` (-1 R, 0 N, 1 ..) at `rpm`, or for none when `shown` is false.
  static void Format(bool shown, int gear, float rpm, std::string& out);

  void Update() override;
};

}  // namespace truck
