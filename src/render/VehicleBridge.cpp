// The player's truck in the window: keyboard, controller and on-screen presses go onto the kit's
// driver-input channel, HUD buttons answer their keys, and a truck without an engine clip gets
// a synthesised engine tone that follows the kit's engine-sound pitch and volume.
#include <algorithm>
#include <string>

#include "platform/Audio.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"
#include "render/Bridges.h"
#include "runtime/AudioSystem.h"
#include "runtime/PlayerInput.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

class VehicleBridge : public Bridge {
 public:
  VehicleBridge() : engine_(std::make_shared<ClipData>(MakeEngineTone(55, 1))),
                    horn_(std::make_shared<ClipData>(Horn())) {}

  void Drive(Runtime& rt, const DriverCommands& c) override {
    horn_held_ = c.horn;
    applier_.Apply(rt, c);
  }

  void CollectAudio(Runtime& rt, AudioMix& mix) override {
    AudioSystem& audio = AudioSystem::Of(rt);
    if (!audio.HasListener() || audio.paused) return;
    VehicleController* v = VehicleKit::PlayerVehicle();
    if (!v || !v->IsActiveAndEnabled()) return;
    bool hasClip = false;
    for (auto* s : v->gameObject().GetComponents<AudioSource>()) hasClip = hasClip || s->clip;
    if (!hasClip && v->engineRunning && v->engineSoundVolume() > 0) {
      VoiceState e;
      e.id = kEngineVoice;
      e.clip = engine_;
      e.loop = true;
      e.pitch = std::max(0.05f, v->engineSoundPitch());
      e.volume = std::clamp(v->engineSoundVolume(), 0.0f, 1.0f) * 0.6f;  // the device applies the master volume
      mix.voices.push_back(e);
    }
    if (horn_held_ && !v->hornSound) {
      VoiceState h;
      h.id = kHornVoice;
      h.clip = horn_;
      h.loop = true;
      h.volume = 0.5f;
      mix.voices.push_back(h);
    }
    mix.listenerEnabled = true;
  }

 private:
  static ClipData Horn() {
    // Two close tones beat against each other like an air horn.
    ClipData a = MakeSine(311, 1, 44100, 0.3f), b = MakeSine(370, 1, 44100, 0.3f);
    for (std::size_t i = 0; i < a.samples.size(); ++i) a.samples[i] += b.samples[i];
    a.name = "horn";
    return a;
  }
  static constexpr std::uint64_t kEngineVoice = 0xE0E0E0E0ull, kHornVoice = 0xE0E0E0E1ull;
  std::shared_ptr<const ClipData> engine_, horn_;
  bool horn_held_ = false;
  DriverCommandApplier applier_;
};

const bool registered = RegisterBridge("vehicle", [] { return std::make_unique<VehicleBridge>(); });

}  // namespace
}  // namespace truck::render
