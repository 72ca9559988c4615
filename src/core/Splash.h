#pragma once
// The splash scene: picks a graphics quality tier from the device memory, shows the app-open
// advert and the medium-rectangle banner, and opens the main menu 12 s after it starts.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class Splash : public Component {
 public:
  Ref<GameObject> LoadingPanel;

  void Awake() override;
  void SetGraphicsQuality();

  // One tier of the quality table.
  struct QualityTier {
    int targetFrameRate;
    int qualityLevel;
  };
  // The tier for a device with `memoryMb` MB of memory.
  static QualityTier TierFor(int memoryMb);

 private:
  Sequence StartupFlow();
};

}  // namespace truck
