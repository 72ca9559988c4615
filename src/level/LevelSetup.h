#pragma once
// The set-up steps both level controllers share. Each step throws the guarded faults
// (MissingReferenceError, IndexOutOfRangeError) when a reference it needs is missing, so the
// controller's guard ends the set-up where it got to.
#include <memory>
#include <string>
#include <string_view>

#include "level/CameraSettings.h"
#include "platform/Errors.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace truck {

class Camera;
class VehicleCamera;
class VehicleController;
class MeshRenderer;
class Material;

namespace level {

// The component T on `object`; a missing one is a missing reference.
template <class T>
T& Require(const GameObject& object, std::string_view className) {
  if (T* c = object.GetComponent<T>()) return *c;
  throw MissingReferenceError("'" + object.Path() + "' has no " + std::string(className));
}

// The truck the level drives: `session.truck` when it is inside the catalogue
// of `truckCount` trucks; otherwise truck 0 with a warning from `who`, and the process-wide index
// follows so that every per-truck lookup of the level agrees.
int DrivenTruck(int truckCount, std::string_view who);

// The kit camera on the camera rig, and the rendering camera among the rig's children.
VehicleCamera& KitCamera(const Ref<GameObject>& rig);
Camera& RenderingCamera(const Ref<GameObject>& rig);

// Makes `truck` the vehicle the kit camera follows.
void FollowTruck(const Ref<GameObject>& rig, const Ref<GameObject>& truck);

// The third-person view of `truck` from `settings`; a truck without an entry keeps the camera's.
void AdjustCamera(const Ref<GameObject>& rig, const Array<CameraSettings>& settings, int truck);

// Seats the stored companion in `truck`: every seat of the truck off, then the companion's on.
// Nobody rides when no companion is stored or the truck index is negative. Guarded on its own.
void SeatCompanion(const Array<Ref<GameObject>>& sittingCompanions, int truck);

// The device memory tiers that set a play scene's draw distance, MB, and the draw distance of the
// smallest devices (the scenes differ above it).
inline constexpr int kSmallMemoryMb = 2048;
inline constexpr int kMediumMemoryMb = 4096;
inline constexpr int kLargeMemoryMb = 6144;
inline constexpr float kSmallMemoryFar = 150;  // m

// The in-level banner (slot 2) instead of the menu's (slots 0 and 1), when the facade is there.
void ShowGameplayBanner();

// Copies `from`'s world position and rotation to `object`.
void Pose(const Ref<GameObject>& object, const Ref<GameObject>& from);

// Turns the sky by `degreesPerSecond` since the start of the run.
void RotateSkybox(float degreesPerSecond);

// Puts `to` on `part` and on every renderer of its vehicle that draws the material `part` draws
// now: a cab built of several panels turns dusty, or clean, as one.
void SwapBodyMaterial(MeshRenderer& part, const std::shared_ptr<Material>& to);

}  // namespace level
}  // namespace truck
