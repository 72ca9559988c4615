/*
 * Hides a list of objects while the panel is enabled and counts the panel among those that want a
 * still scene. OnDisable undoes just what OnEnable did.
 */
#include "platform/FullScreenPanel.h"

#include "platform/GameObject.h"
#include "runtime/RenderState.h"

namespace truck {

void FullScreenPanel::OnEnable() {
  restore_.clear();
  for (const auto& o : hidden)
    if (GameObject* g = o.get(); g && g->activeSelf()) {
      g->SetActive(false);
      // Only objects that were active are noted, so those already hidden stay hidden afterwards.
      restore_.push_back(o);
    }
  // holding_ ties one increment to one decrement, even if stillScene changes in between.
  if (stillScene && !holding_) {
    ++RenderState::Current().stillScenePanels;
    holding_ = true;
  }
}

void FullScreenPanel::OnDisable() {
  for (const auto& o : restore_)
    if (GameObject* g = o.get()) g->SetActive(true);
  restore_.clear();
  if (holding_) {
    RenderState& state = RenderState::Current();
    if (state.stillScenePanels > 0) --state.stillScenePanels;
    holding_ = false;
  }
}

TRUCK_REGISTER_COMPONENT(FullScreenPanel, [](auto& c) {
  c.Field("hidden", &FullScreenPanel::hidden);
  c.Field("stillScene", &FullScreenPanel::stillScene);
});

}  // namespace truck
