#pragma once
// A count-down text: from `startValue` down to 0, one value every `interval` s of game time,
// written to whichever of its two texts are there. It runs once, from its creation.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class Countdown : public Component {
 public:
  int startValue = 10;
  float interval = 1;  // s between two values
  Ref<Text> uiText;    // may be empty
  Ref<Text> UItext2;   // may be empty
  int currentValue = 0;  // the value shown

  void Start() override;

 private:
  Sequence Count();
};

}  // namespace truck
