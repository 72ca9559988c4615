// The truck's horn: its own clip, looped for as long as it is held.
#include "platform/VehicleKit.h"

namespace truck {

void VehicleController::SoundHorn(bool on) {
  AudioSource* s = hornSound.get();
  if (!s) return;
  s->loop = true;
  s->pitch = hornPitch;
  if (on && !s->isPlaying()) s->Play();
  else if (!on && s->isPlaying()) s->Stop();
}

bool VehicleController::hornSounding() const {
  const AudioSource* s = hornSound.get();
  return s && s->isPlaying();
}

}  // namespace truck
