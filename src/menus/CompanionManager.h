#pragma once
// The companion panel controller. `currentCompanionIndex` is the companion shown in the panel;
// process-wide, never stored (the selection travels through "SelectedCompanion").
#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class CompanionManager : public Component {
 public:
  static inline int currentCompanionIndex = 0;
  // The controller of the loaded menu scene, set when it is created; empty until then.
  static inline Ref<CompanionManager> instance;
};

}  // namespace truck
