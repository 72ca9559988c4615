#pragma once
// Lets the player orbit the showroom camera by dragging across this object's UI rectangle: the
// camera turns about the pivot's position around the world's up axis.
#include "platform/Component.h"
#include "platform/Pointer.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Signal.h"

namespace truck {

class CameraRotate : public Component {
 public:
  Ref<GameObject> cameraPivot;
  Ref<Camera> mainCamera;
  float rotationSpeed = 5;  // degrees per pixel per second of frame time
  bool isDragging = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointer(const Pointer::Event& e);

 private:
  Signal<const Pointer::Event&>::Token subscription_ = 0;
  Vec2 last_;
};

}  // namespace truck
