#pragma once
// Small steps the intros and skips of both level controllers take on scene objects. Each throws
// the guarded faults when the object or its component is missing.
#include "level/LevelSetup.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace truck::level {

inline Rigidbody& Body(const Ref<GameObject>& object) {
  return Require<Rigidbody>(*object, "Rigidbody");
}

inline void SetKinematic(const Ref<GameObject>& object, bool kinematic) {
  Body(object).isKinematic = kinematic;
}

inline void SetInteractable(const Ref<GameObject>& button, bool on) {
  Require<Button>(*button, "Button").SetInteractable(on);
}

inline void EnableListener(const Ref<AudioListener>& listener) { listener->SetEnabled(true); }

}  // namespace truck::level
