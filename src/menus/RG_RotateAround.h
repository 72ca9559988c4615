#pragma once
// The menu camera's orbit control: circles `target` at `distance`, follows the player's drags
// that start inside `dragArea`, and otherwise turns slowly by itself. The companion panel turns
// it off while it flies the camera to a companion.
#include "platform/Component.h"
#include "platform/Pointer.h"
#include "platform/Ref.h"
#include "platform/Signal.h"
#include "platform/UI.h"

namespace truck {

class RG_RotateAround : public Component {
 public:
  static constexpr float kTouchFactor = 0.008f;      // degrees per pixel per unit of speed
  static constexpr float kMouseFactor = 0.02f;       // degrees per axis unit per unit of speed
  static constexpr float kMouseAxisPerPixel = 0.1f;  // mouse movement axis units per pixel
  static constexpr float kTapSlop = 5;               // px: a release closer than this ends the drag
  static constexpr double kCountingPeriod = 0.02;    // s between the counts after a release
  static constexpr double kDragLinger = 0.01;        // s the drag outlasts the release

  // Shared by every instance.
  static inline bool isDrag = false;
  static inline bool isMousePressed = false;

  // --- scene data ---
  Ref<GameObject> target;
  Ref<UIRect> dragArea;
  float distance = 10;    // m from the target
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;  // degrees of pitch
  float yMaxLimit = 80;
  float rotationSpeed = 0;  // the automatic turn's rate

  // --- state ---
  float x = 0, y = 0;  // yaw and pitch, degrees
  Quat rotation;
  Vec3 position;
  double counter = 0;  // s since the drag ended
  Vec2 pressPosition, releasePosition;
  float xMouseMoved = 0, yMouseMoved = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void StartCounting();
  // The raw pointer stream (subscribed while enabled).
  void OnPointer(const Pointer::Event& e);

 private:
  void PlaceCamera();
  Signal<const Pointer::Event&>::Token subscription_ = 0;
  Vec2 lastPointer_;
};

}  // namespace truck
