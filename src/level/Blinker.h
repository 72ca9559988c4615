#pragma once
// Blinks a lamp: while its object is active, its children (the lamp pieces) go on and off in
// turn. An indicator switched on by the HUD blinks; switched off it is simply dark. An audio
// source on the same object (the relay's tick) plays each time the lamps go on.
#include "platform/Component.h"

namespace truck {

class Blinker : public Component {
 public:
  float period = 0.8f;  // s of one on-and-off cycle
  float onShare = 0.5f;  // [0, 1] of the cycle lit

  void OnEnable() override {
    elapsed_ = 0;
    lit_ = false;  // switching on lights the lamps and ticks at once
  }
  void Update() override;

 private:
  double elapsed_ = 0;
  bool lit_ = true;
};

}  // namespace truck
