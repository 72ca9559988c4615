#pragma once
// A progress widget: fills a slider and slides a truck icon along it as the tracked truck nears
// its destination. The slider's own rectangle is the bar the icon travels along.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class ProgressBar : public Component {
 public:
  Ref<GameObject> truck;
  Ref<UIRect> truckImage;
  Ref<GameObject> startPoint, destinationPoint;
  Ref<Slider> slider;
  float totalDistance = 0;  // m

  void Awake() override;
  void Update() override;
};

}  // namespace truck
