/*
 * Follows the shared pointer stream while enabled and turns horizontal dragging into an orbit of
 * the camera. A press decides whether the drag belongs to this element, each drag event turns the
 * camera by the distance since the last one, and a release ends the gesture. last_ and isDragging
 * carry it from event to event.
 */
#include "menus/CameraRotate.h"

#include "menus/PointerArea.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace truck {

void CameraRotate::Awake() {
  if (!cameraPivot) Log::Error("Camera Pivot not assigned.");
  if (!mainCamera) Log::Error("Main Camera not assigned.");
}

void CameraRotate::OnEnable() {
  // A token of 0 stands for no subscription, so a second enable does not add a second handler.
  if (subscription_ == 0)
    subscription_ = Pointer::Events().Subscribe([this](const Pointer::Event& e) { OnPointer(e); });
}

// The pointer stream outlives the scene: never leave it a destroyed subscriber.
void CameraRotate::OnDestroy() { OnDisable(); }

void CameraRotate::OnDisable() {
  if (subscription_ != 0) Pointer::Events().Unsubscribe(subscription_);
  subscription_ = 0;
  isDragging = false;
}

void CameraRotate::OnPointer(const Pointer::Event& e) {
  switch (e.kind) {
    case Pointer::EventKind::Press: {
      // A drag of this element is one that starts on it.
      const UIRect* area = gameObject().GetComponent<UIRect>();
      isDragging = area && gameObject().activeInHierarchy() && pointer_area::Contains(*area, e.position);
      last_ = e.position;
      break;
    }
    case Pointer::EventKind::Drag: {
      if (!isDragging || !cameraPivot || !mainCamera) break;
      // Ten pixels at the default speed of 5 in a frame of 0.02 s turn the camera by 1 degree.
      const float degrees = (e.position.x - last_.x) * rotationSpeed * static_cast<float>(Time::deltaTime());
      last_ = e.position;
      Transform& cam = mainCamera->transform();
      const Vec3 pivot = cameraPivot->transform().position();
      const Quat turn = Quat::AngleAxis(degrees, Vec3::Up());
      // Position and rotation take the same turn, so the camera keeps its distance, its height and
      // its view of the pivot.
      cam.SetPosition(pivot + turn.Rotate(cam.position() - pivot));
      cam.SetRotation(turn * cam.rotation());
      break;
    }
    case Pointer::EventKind::Release:
      isDragging = false;
      break;
  }
}

TRUCK_REGISTER_COMPONENT(CameraRotate, [](auto& c) {
  c.Field("cameraPivot", &CameraRotate::cameraPivot);
  c.Field("mainCamera", &CameraRotate::mainCamera);
  c.Field("rotationSpeed", &CameraRotate::rotationSpeed);
});

}  // namespace truck
