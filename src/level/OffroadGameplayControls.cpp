#include "core/Session.h"
#include "level/OffroadGameplay.h"
#include "level/OffroadSceneSlots.h"
#include "level/SceneSteps.h"
#include "platform/Log.h"

namespace truck {

using namespace offroadscene;

namespace {
// Drag of the driven truck and of the fixed truck while the engine is off and while driving, 1/s.
constexpr float kStoppedDrag = 10;
constexpr float kFixedTruckStoppedDrag = 7;
constexpr float kDrivingDrag = 0.01f;
// The GameSounds entries that hold the music tracks.
constexpr int kMusicTracks[] = {kLevelMusic, kL3Music};

// The truck the kit drives now: the garage's, or the fixed truck of the third level.
VehicleController& PlayerVehicle() {
  if (VehicleController* v = VehicleKit::PlayerVehicle()) return *v;
  throw MissingReferenceError("the vehicle kit has no player vehicle");
}

// Plays (or stops) every music track whose object is active.
void Music(const Array<Ref<AudioSource>>& sounds, bool play) {
  for (int track : kMusicTracks) {
    AudioSource& music = *sounds[track];
    if (!music.gameObject().activeInHierarchy()) continue;
    if (play)
      music.Play();
    else
      music.Stop();
  }
}
}  // namespace

// Offroad stops and starts whichever truck the kit drives, and always sets the fixed truck's
// drag too, in use or not.
void OffroadGameplay::KillEngine() {
  Guarded([&] {
    // Comes first: with no player vehicle it throws before drag or HUD change, so the driving
    // controls stay up.
    PlayerVehicle().KillEngine();
    level::Body(Players[Truck()]).drag = kStoppedDrag;
    level::Body(TruckPlayer2).drag = kFixedTruckStoppedDrag;
    Controls->SetActive(false);
    Startengine->SetActive(true);
  });
}

void OffroadGameplay::StartEngine() {
  Guarded([&] {
    level::Body(Players[Truck()]).interpolation = RigidbodyInterpolation::Interpolate;
    level::Body(TruckPlayer2).interpolation = RigidbodyInterpolation::Interpolate;
    PlayerVehicle().StartEngine();
    level::Body(Players[Truck()]).drag = kDrivingDrag;
    level::Body(TruckPlayer2).drag = kDrivingDrag;
    Controls->SetActive(true);
    Startengine->SetActive(false);
    Music(GameSounds, true);
  });
}

void OffroadGameplay::MusicON() {
  Guarded([&] { Music(GameSounds, true); });
}

void OffroadGameplay::MusicOff() {
  Guarded([&] { Music(GameSounds, false); });
}

// An empty tank has nothing to lower.
void OffroadGameplay::fuelFilled() {
  if (slider->value() > 0)
    PlayLevel::fuelFilled();
  else
    Log::Info("fuel");
}

}  // namespace truck
