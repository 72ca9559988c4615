#pragma once
// The truck-wash finish of a city level: the wash buttons cover the screen, show the washed
// truck clean in its cutscene, then the loading cover and at last the level-complete panel.
#include <memory>

#include "level/GamePlay.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"

namespace truck {

class ButtonsControl : public Component {
 public:
  Ref<GamePlay> ButtonRef;             // the city level controller whose objects it switches
  Ref<MeshRenderer> Truck;             // the body that is washed
  Ref<GameObject> WashingParticles;    // the spray
  std::shared_ptr<Material> PlayerClean;  // the body's material once clean

  // Bound to the wash bay's buttons.
  void LevelComplete();

 private:
  Sequence Complete();
};

}  // namespace truck
