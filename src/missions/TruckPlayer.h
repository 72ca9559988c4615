#pragma once
// The city mission script on each truck of GamePlay::Players: it reacts to the trigger volumes
// the truck enters and runs the legs of the level. Only the driven truck is active, so one runs.
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace truck {

class GamePlay;

class TruckPlayer : public Component {
 public:
  // The script of the loaded city scene; empty once that scene is unloaded.
  static inline Ref<TruckPlayer> instance;

  Ref<GameObject> CheckPoint;  // the checkpoint last entered; nothing reads it
  Ref<GamePlay> TruckRef;      // the level controller: every scene object is reached through it
  Ref<Text> TotalScore;        // coin texts of the level-complete panel
  Ref<Text> LevelScore;
  Ref<MeshRenderer> TruckCleantexture;  // the body that turns dusty after the wash level
  std::shared_ptr<Material> TruckDustyMat;

  void Awake() override;
};

// On the traffic vehicles: gives way at the trigger volumes it meets.
class TrafficStop : public Component {};

}  // namespace truck
