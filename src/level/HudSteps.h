#pragma once
// The steps of the HUD controls and roadside activities that both level controllers take in the
// same way. Each throws the guarded faults (a missing reference, an index outside its array), so
// the caller's guard, or the lack of one, decides what a failure does.
#include "level/LevelSetup.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

namespace truck::level {

// Drag of a truck held still for an activity or a stopped engine, and released again, 1/s.
inline constexpr float kHeldDrag = 100;
inline constexpr float kReleasedDrag = 0.01f;

// Every entry of `objects` on or off, in index order.
void SetAllActive(const Array<Ref<GameObject>>& objects, bool active);

// One step of the volume bar and the master volume, each clamped on its own: the bar to its
// segments, the volume to [minVolume, maxVolume].
void VolumeUp(const Array<Ref<GameObject>>& segments, int& currentIndex, float step, float minVolume,
              float maxVolume);
void VolumeDown(const Array<Ref<GameObject>>& segments, int& currentIndex, float step, float minVolume,
                float maxVolume);

// The kit camera's next mode and the view that goes with it: the in-cab views (with the hood
// mode allowed) show the mirror camera and hide the drivers; third-person and wheel views clip
// nearer the truck and show the drivers, the wheel view with the mirror camera.
void NextCameraView(const Ref<GameObject>& rig, const Ref<GameObject>& mirrorCam,
                    const Array<Ref<GameObject>>& drivers);

// Stored values of "control".
inline constexpr int kStoredSteeringWheel = 0;
inline constexpr int kStoredTouchButtons = 1;

// Stores the control type ("control": 0 steering wheel, 1 touch buttons) and hands it to the kit.
void StoreControlType(int stored);
// Hands the stored control type to the kit; anything but the touch buttons is the steering
// wheel, the key's default.
void ApplyStoredControlType();

// Lowers the gauge by `decreaseAmount` (not below 0) in a straight line over `duration` s of
// game time, showing `filling` meanwhile; the last frame lands exactly on the target.
Sequence FillGauge(const Ref<Slider>& gauge, const Ref<GameObject>& filling, float decreaseAmount,
                   float duration);

// The warning panel for a second while the device vibrates twice; the button is back after.
Sequence WarnSteps(const Ref<GameObject>& panel, const Ref<GameObject>& button);

}  // namespace truck::level
