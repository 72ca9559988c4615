#pragma once
// Starts the attribution SDK at launch with the application key from the scene data; its
// callbacks only write diagnostic lines. The first copy serves the whole run; a later copy (the
// boot scene loaded again) stays inert, so the service is not initialised twice.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class AttributionInitializer : public Component {
 public:
  std::string appKey;  // scene data
  bool logEnabled = false;

  static inline Ref<AttributionInitializer> instance;

  void Awake() override;
};

}  // namespace truck
