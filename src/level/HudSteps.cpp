#include "level/HudSteps.h"

#include <algorithm>

#include "core/ProgressKeys.h"
#include "level/SceneSteps.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck::level {

namespace {
// Near clipping of the rendering camera: in the cab the windscreen is close; outside, the truck's
// own body must not cut into the view.
constexpr float kCabNearClip = 0.3f;     // m
constexpr float kOutsideNearClip = 3.0f;  // m
constexpr double kVibrationGap = 0.5;    // s between the two vibrations, and after the second
}  // namespace

void SetAllActive(const Array<Ref<GameObject>>& objects, bool active) {
  for (int i = 0; i < objects.Length(); ++i) objects[i]->SetActive(active);
}

void VolumeUp(const Array<Ref<GameObject>>& segments, int& currentIndex, float step, float minVolume,
              float maxVolume) {
  if (currentIndex < segments.Length() - 1) {
    ++currentIndex;
    segments[currentIndex]->SetActive(true);
  }
  AudioListener::SetVolume(std::clamp(AudioListener::volume() + step, minVolume, maxVolume));
}

void VolumeDown(const Array<Ref<GameObject>>& segments, int& currentIndex, float step, float minVolume,
                float maxVolume) {
  if (currentIndex >= 0) {
    segments[currentIndex]->SetActive(false);
    --currentIndex;
  }
  AudioListener::SetVolume(std::clamp(AudioListener::volume() - step, minVolume, maxVolume));
}

// The three tests run one after the other, so with the hood mode allowed the third-person and
// wheel views end outside and every other view stays in the cab.
void NextCameraView(const Ref<GameObject>& rig, const Ref<GameObject>& mirrorCam,
                    const Array<Ref<GameObject>>& drivers) {
  VehicleCamera& kit = KitCamera(rig);
  kit.ChangeCamera();
  Camera& view = RenderingCamera(rig);
  if (kit.useHoodCameraMode) {
    view.nearClipPlane = kCabNearClip;
    mirrorCam->SetActive(true);
    SetAllActive(drivers, false);
  }
  if (kit.cameraMode == CameraMode::ThirdPerson) {
    view.nearClipPlane = kOutsideNearClip;
    mirrorCam->SetActive(false);
    SetAllActive(drivers, true);
  }
  if (kit.cameraMode == CameraMode::Wheel) {
    view.nearClipPlane = kOutsideNearClip;
    mirrorCam->SetActive(true);
    SetAllActive(drivers, true);
  }
}

void StoreControlType(int stored) {
  PrefsStore::SetInt(keys::Control, stored);
  ApplyStoredControlType();
}

void ApplyStoredControlType() {
  VehicleKit::SetMobileControlType(PrefsStore::GetInt(keys::Control, kStoredSteeringWheel) == kStoredTouchButtons
                                       ? MobileControlType::TouchScreen
                                       : MobileControlType::SteeringWheel);
}

Sequence FillGauge(const Ref<Slider>& gauge, const Ref<GameObject>& filling, float decreaseAmount,
                   float duration) {
  filling->SetActive(true);
  const float target = std::max(0.0f, gauge->value() - decreaseAmount);
  const float start = gauge->value();
  float elapsed = 0;
  for (;;) {
    if (elapsed >= duration) {
      gauge->SetValue(target);
      filling->SetActive(false);
      co_return;
    }
    elapsed += static_cast<float>(Time::deltaTime());
    gauge->SetValue(start + (target - start) * std::min(1.0f, elapsed / duration));
    co_await NextFrame{};
  }
}

Sequence WarnSteps(const Ref<GameObject>& panel, const Ref<GameObject>& button) {
  panel->SetActive(true);
  Device::Vibrate();
  co_await Wait(kVibrationGap);
  Device::Vibrate();
  co_await Wait(kVibrationGap);
  panel->SetActive(false);
  SetInteractable(button, true);
}

}  // namespace truck::level
