/*
 * Prepares a play scene around one truck: settles which truck is driven, points the camera rig at
 * it, seats the companion, switches banners, and swaps body materials or turns the sky.
 * DrivenTruck may rewrite the shared session.truck, so it has to run before that index picks
 * anything per truck.
 */
#include "level/LevelSetup.h"

#include <string>

#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck::level {

namespace {
// Banner slots of the ads facade.
constexpr int kMenuBanner = 0;
constexpr int kMediumRectangle = 1;
constexpr int kGameplayBanner = 2;
}  // namespace

int DrivenTruck(int truckCount, std::string_view who) {
  // A reference, so the fallback also lands in the session: with 5 trucks, a stored 5 becomes 0
  // for later readers.
  int& truck = session.truck;
  if (truck >= 0 && truck < truckCount) return truck;
  Log::Warning("[" + std::string(who) + "] truck index " + std::to_string(truck) +
               " is outside the catalogue of " + std::to_string(truckCount) +
               " trucks; driving truck 0");
  truck = 0;
  return truck;
}

VehicleCamera& KitCamera(const Ref<GameObject>& rig) {
  return Require<VehicleCamera>(*rig, "VehicleCamera");
}

Camera& RenderingCamera(const Ref<GameObject>& rig) {
  if (Camera* camera = rig->GetComponentInChildren<Camera>(true)) return *camera;
  throw MissingReferenceError("'" + rig->Path() + "' has no camera among its children");
}

void FollowTruck(const Ref<GameObject>& rig, const Ref<GameObject>& truck) {
  KitCamera(rig).SetTarget(&Require<VehicleController>(*truck, "VehicleController"));
}

void AdjustCamera(const Ref<GameObject>& rig, const Array<CameraSettings>& settings, int truck) {
  VehicleCamera& camera = KitCamera(rig);
  if (truck < 0 || truck >= settings.Length()) return;
  const CameraSettings& view = settings[truck];
  camera.TPSDistance = view.distance;
  camera.TPSHeight = view.height;
  camera.TPSPitchAngle = view.pitchAngle;
}

void SeatCompanion(const Array<Ref<GameObject>>& sittingCompanions, int truck) {
  Guarded([&] {
    const int companion = PrefsStore::GetInt(keys::SelectedCompanion, -1);
    if (truck < 0 || companion < 0) return;
    if (truck >= sittingCompanions.Length()) return;
    GameObject& seats = *sittingCompanions[truck];
    // Clearing every seat first means an index past the last one, such as 3 with 3 seats, leaves
    // the truck without a passenger.
    for (const auto& seat : seats.children()) seat->SetActive(false);
    if (companion < seats.childCount()) seats.GetChild(companion).SetActive(true);
  });
}

void ShowGameplayBanner() {
  if (!AdsController::Instance) return;
  AdsController::Instance->HideBannerAd_Admob(kMenuBanner);
  AdsController::Instance->HideBannerAd_Admob(kMediumRectangle);
  if (AdsRemoteCheck::CanshowBannerGamePlay())
    AdsController::Instance->ShowBannerAd_Admob(kGameplayBanner);
}

void Pose(const Ref<GameObject>& object, const Ref<GameObject>& from) {
  object->transform().PlaceAt(from->transform());
}

void SwapBodyMaterial(MeshRenderer& part, const std::shared_ptr<Material>& to) {
  // Read before the swap: afterwards the old material could no longer be matched against the other
  // panels.
  const std::shared_ptr<Material> from = part.sharedMaterial();
  part.SetSharedMaterial(to);
  const VehicleController* vehicle = part.gameObject().GetComponentInParent<VehicleController>();
  // Without a vehicle above it, the search covers the part's parent and everything below that.
  GameObject* root = vehicle ? &vehicle->gameObject() : part.gameObject().parent();
  // A null old material would match every renderer that has none, so only the part itself changes
  // then.
  if (!root || !from || from == to) return;
  auto walk = [&](auto& self, GameObject& o) -> void {
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>())
      if (r->sharedMaterial() == from) r->SetSharedMaterial(to);
    for (const auto& child : o.children()) self(self, *child);
  };
  walk(walk, *root);
}

void RotateSkybox(float degreesPerSecond) {
  const auto& sky = RenderSettings::Get().skybox;
  // The angle comes from total time, not from per-frame steps, so frame rate can't make it drift:
  // 2 degrees per second gives 60 after 30 s.
  if (sky) sky->SetFloat("_Rotation", static_cast<float>(Time::time()) * degreesPerSecond);
}

}  // namespace truck::level
