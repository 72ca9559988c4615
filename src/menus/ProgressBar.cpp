/*
 * Turns the truck's straight-line distance to the destination into a fraction of the whole trip.
 */
#include "menus/ProgressBar.h"

#include "platform/GameObject.h"

namespace truck {

void ProgressBar::Awake() {
  // Measured once; Update divides by it, so the two points must lie apart.
  totalDistance = Distance(startPoint->transform().position(), destinationPoint->transform().position());
}

void ProgressBar::Update() {
  const float p = 1 - Distance(truck->transform().position(), destinationPoint->transform().position()) / totalDistance;
  slider->SetValue(p);
  // The icon follows p unclamped: a truck behind the start sits left of the bar.
  const UIRect& bar = *slider->gameObject().GetComponent<UIRect>();
  const float w = bar.size.x;
  // For a bar 200 wide centred at 0, p = 0.25 gives -100 + 50 = -50.
  truckImage->anchoredPosition.x = bar.anchoredPosition.x - 0.5f * w + p * w;
}

TRUCK_REGISTER_COMPONENT(ProgressBar, [](auto& c) {
  c.Field("truck", &ProgressBar::truck);
  c.Field("truckImage", &ProgressBar::truckImage);
  c.Field("startPoint", &ProgressBar::startPoint);
  c.Field("destinationPoint", &ProgressBar::destinationPoint);
  c.Field("slider", &ProgressBar::slider);
});

}  // namespace truck
