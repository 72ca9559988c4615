/*
 * Orbits a camera around a target from two accumulated angles. Pointer events only decide whether
 * a drag is on; LateUpdate measures the movement itself, adds it or the automatic turn to the
 * angles, and PlaceCamera derives the pose from them. The drag flag is static, so all instances
 * share one drag.
 */
#include "menus/RG_RotateAround.h"

#include <algorithm>
#include <cmath>

#include "menus/PointerArea.h"
#include "platform/Errors.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace truck {

void RG_RotateAround::Awake() {
  isDrag = false;
  const Vec3 e = transform().eulerAngles();
  // The names cross over: x is the yaw, a turn about the vertical axis, and y is the pitch.
  x = e.y;
  y = e.x;
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->freezeRotation = true;
  lastPointer_ = Pointer::Position();
  if (target) PlaceCamera();
}

void RG_RotateAround::OnEnable() {
  // Token 0 means not subscribed, which keeps a repeated enable from subscribing twice.
  if (subscription_ == 0)
    subscription_ = Pointer::Events().Subscribe([this](const Pointer::Event& e) { OnPointer(e); });
}

// The pointer stream outlives the scene: never leave it a destroyed subscriber.
void RG_RotateAround::OnDestroy() { OnDisable(); }

void RG_RotateAround::OnDisable() {
  if (subscription_ != 0) Pointer::Events().Unsubscribe(subscription_);
  subscription_ = 0;
}

void RG_RotateAround::PlaceCamera() {
  // Folding one turn comes before the clamp: 370 becomes 10, where the clamp alone would give 80
  // with the default limits.
  if (y < -360) y += 360;
  if (y > 360) y -= 360;
  y = std::clamp(y, yMinLimit, yMaxLimit);
  rotation = Quat::Euler(y, x, 0);
  position = target->transform().position() + rotation.Rotate({0, 0, -distance});
  transform().SetRotation(rotation);
  transform().SetPosition(position);
}

void RG_RotateAround::Update() {
  if (Pointer::TouchSupported() && Pointer::TouchCount() > 1) isDrag = false;
}

void RG_RotateAround::LateUpdate() {
  const Vec2 now = Pointer::Position();
  const Vec2 moved = now - lastPointer_;
  // Updated even when there is no target or no drag, so old movement is not applied in one jump
  // later.
  lastPointer_ = now;
  Guarded([&] {
    if (!target) return;
    if (isDrag) {
      const float factor = Pointer::TouchSupported() ? kTouchFactor : kMouseFactor;
      const float perPixel = Pointer::TouchSupported() ? 1.0f : kMouseAxisPerPixel;
      // At the default xSpeed, 100 px turn the camera 100 * 250 * 0.008 = 200 degrees by touch,
      // and 100 * 0.1 * 250 * 0.02 = 50 by mouse.
      x += moved.x * perPixel * xSpeed * factor;
      y -= moved.y * perPixel * ySpeed * factor;
    } else {
      x += rotationSpeed * static_cast<float>(Time::deltaTime()) * xSpeed * kMouseFactor;
    }
    PlaceCamera();
  });
}

void RG_RotateAround::OnPointer(const Pointer::Event& e) {
  if (Pointer::TouchSupported() && Pointer::TouchCount() > 1) isDrag = false;
  switch (e.kind) {
    case Pointer::EventKind::Press:
      pressPosition = e.position;
      isMousePressed = true;
      break;
    case Pointer::EventKind::Drag:
      CancelInvoke("StartCounting");
      counter = 0;
      // Tests where the press began, so a drag may leave the area and still count.
      isDrag = dragArea && pointer_area::Contains(*dragArea, pressPosition);
      break;
    case Pointer::EventKind::Release:
      isMousePressed = false;
      releasePosition = e.position;
      xMouseMoved = std::abs(releasePosition.x - pressPosition.x);
      yMouseMoved = std::abs(releasePosition.y - pressPosition.y);
      // Movement must reach the limit on both axes for the drag to linger.
      if (xMouseMoved < kTapSlop || yMouseMoved < kTapSlop)
        isDrag = false;
      else
        InvokeRepeating("StartCounting", kCountingPeriod, kCountingPeriod);
      break;
  }
}

void RG_RotateAround::StartCounting() {
  // At 60 frames per second the first count adds about 0.017 s, already past kDragLinger.
  counter += Time::deltaTime();
  if (counter > kDragLinger) isDrag = false;
}

TRUCK_REGISTER_COMPONENT(RG_RotateAround, [](auto& c) {
  c.Field("target", &RG_RotateAround::target);
  c.Field("dragArea", &RG_RotateAround::dragArea);
  c.Field("distance", &RG_RotateAround::distance);
  c.Field("xSpeed", &RG_RotateAround::xSpeed);
  c.Field("ySpeed", &RG_RotateAround::ySpeed);
  c.Field("yMinLimit", &RG_RotateAround::yMinLimit);
  c.Field("yMaxLimit", &RG_RotateAround::yMaxLimit);
  c.Field("rotationSpeed", &RG_RotateAround::rotationSpeed);
  c.Op("StartCounting", &RG_RotateAround::StartCounting);
});

}  // namespace truck
