#pragma once
// The third-person view one truck model wants: how far behind, how high above and how steeply
// the vehicle camera looks at it. One record per truck in the level controllers.
#include "platform/Fields.h"

namespace truck {

// Scene data: {"distance": 14, "height": 5, "pitchAngle": 8}; an absent member keeps its default.
struct CameraSettings {
  float distance = 12;   // m behind the truck
  float height = 4;      // m above it
  float pitchAngle = 7;  // degrees, + looks down

  template <class V>
  static void Members(V& v) {
    v("distance", &CameraSettings::distance);
    v("height", &CameraSettings::height);
    v("pitchAngle", &CameraSettings::pitchAngle);
  }
};

}  // namespace truck
