#pragma once
// Starts the attribution SDK at launch with the application key from the scene data; its
// callbacks only write diagnostic lines.
#include <string>

#include "platform/Component.h"

namespace truck {

class AttributionInitializer : public Component {
 public:
  std::string appKey;  // scene data
  bool logEnabled = false;

  void Awake() override;
};

}  // namespace truck
