#pragma once
// Adds a play level's driving to the stored statistics (core/DrivingStats.h): the kit's player
// truck's distance and the time in the scene as they pass, and a delivery with the level's time
// when its complete panel first shows. The level controller adds it at its start.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class DrivingStatsRecorder : public Component {
 public:
  static constexpr double kFlushPeriod = 5;  // s between writes to the store

  Ref<GameObject> completePanel;
  std::string bestTimeKey;

  void Update() override;
  void OnDisable() override { Flush(); }

 private:
  void Flush();
  double metres_ = 0, seconds_ = 0;  // not yet stored
  double levelSeconds_ = 0, sinceFlush_ = 0;
  bool delivered_ = false;
};

}  // namespace truck
