#pragma once
// The silent audio device of a runtime: the master volume, the listener gate, and the sources
// that are playing, advanced every frame. A windowed mixer reads Mix() and plays the same.
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Math.h"
#include "runtime/RuntimeSystem.h"

namespace truck {

class Runtime;

class AudioSystem : public RuntimeSystem {
 public:
  explicit AudioSystem(Runtime& runtime) : runtime_(runtime) {}
  static AudioSystem& Of(Runtime& runtime);
  static AudioSystem& Current();

  float masterVolume = 1;  // [0, 1]
  bool paused = false;

  void Track(AudioSource& source);
  // Listeners report here so the gate needs no scene walk.
  void ListenerEnabled(bool on) { listeners_ += on ? 1 : -1; }
  bool HasListener() const { return listeners_ > 0; }

  // One entry per sounding voice, with the gain a speaker would get.
  struct Playing {
    const AudioSource* source;
    std::string clip;
    double position;  // seconds into the clip
    double length;
    float gain;       // source volume x one-shot scale x master volume, 0 when muted or unheard
    float pitch;
    Vec3 position3d;
    float spatialBlend;
    bool oneShot;
  };
  std::vector<Playing> Mix() const;

  // Frame time, not scaled: sound does not slow down with the game's time scale.
  void OnFrameEnd(double dt) override;

 private:
  Runtime& runtime_;
  std::vector<std::weak_ptr<Component>> sources_;
  int listeners_ = 0;
};

// The content directory of the scene files' assets (content/ unless set otherwise).
std::string ContentDirectory();

}  // namespace truck
