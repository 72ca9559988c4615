#pragma once
// The garage controller. `currentTruckIndex` is the truck shown in the garage and the one driven
// in the levels: it indexes every per-truck array of the play scenes. Process-wide, never stored.
#include "platform/Component.h"

namespace truck {

class GarageManager : public Component {
 public:
  static inline int currentTruckIndex = 0;
};

}  // namespace truck
