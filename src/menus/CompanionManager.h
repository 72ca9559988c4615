#pragma once
// The companion panel controller. `currentCompanionIndex` is the companion shown in the panel;
// process-wide, never stored (the selection travels through "SelectedCompanion").
#include "platform/Component.h"

namespace truck {

class CompanionManager : public Component {
 public:
  static inline int currentCompanionIndex = 0;
};

}  // namespace truck
