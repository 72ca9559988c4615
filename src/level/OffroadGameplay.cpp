#include "level/OffroadGameplay.h"

#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/SceneSteps.h"

namespace truck {

OffroadGameplay::OffroadGameplay() : PlayLevel(kOffroadMode) { intensity = 1.3f; }

// shared_from_this yields a pointer to a base type, hence the cast, and it needs the component to
// be owned by a shared_ptr already; it throws otherwise. An earlier value of `instance` is
// replaced without a check, so the last controller to wake is the one found.
void OffroadGameplay::Awake() {
  instance = Ref<OffroadGameplay>(std::static_pointer_cast<OffroadGameplay>(shared_from_this()));
}

// After every update, so the sky turns with the frame the camera ends on.
void OffroadGameplay::LateUpdate() { level::RotateSkybox(RotateSpeed); }

// A pause holds the third level's fixed truck too, in use or not.
void OffroadGameplay::HoldTrucks(float drag) {
  PlayLevel::HoldTrucks(drag);
  level::Body(TruckPlayer2).drag = drag;
}

// Parking holds the truck the scene data names in `TruckPlayer`; the meal holds the garage's.
Rigidbody& OffroadGameplay::ParkedBody() const {
  return level::Require<Rigidbody>(TruckPlayer->gameObject(), "Rigidbody");
}

void OffroadGameplay::Register(ClassBuilder<OffroadGameplay>& c) {
  c.Instance("instance", &OffroadGameplay::instance);
  PlayLevel::RegisterShared(c);
  c.Field("TruckPlayer2", &OffroadGameplay::TruckPlayer2)
      .Field("Goats", &OffroadGameplay::Goats)
      .Field("Sparrow", &OffroadGameplay::Sparrow)
      .Field("T2Audiolistener", &OffroadGameplay::T2Audiolistener)
      .Field("TruckPlayer", &OffroadGameplay::TruckPlayer)
      .Field("CutsceneCamera", &OffroadGameplay::CutsceneCamera)
      .Op("skippi", &OffroadGameplay::skippi)
      .Op("MusicON", &OffroadGameplay::MusicON)
      .Op("MusicOff", &OffroadGameplay::MusicOff);
}

TRUCK_REGISTER_COMPONENT(OffroadGameplay, OffroadGameplay::Register);

}  // namespace truck
