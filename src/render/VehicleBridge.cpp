// The player's truck in the window: keyboard, controller and on-screen presses go onto the kit's
// driver-input channel, HUD buttons answer their keys, and a truck without an engine clip gets
// a synthesised engine tone that follows the kit's engine-sound pitch and volume.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Audio.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"
#include "render/Bridges.h"
#include "runtime/AudioSystem.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The first active, interactable HUD button whose object name holds every word, or nullptr.
Button* FindButton(Runtime& rt, std::initializer_list<const char*> words) {
  for (Button* b : rt.FindComponents<Button>()) {
    if (!b->IsActiveAndEnabled() || !b->interactable) continue;
    const std::string name = Lower(b->gameObject().name());
    if (std::all_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; }))
      return b;
  }
  return nullptr;
}

bool PressButton(Runtime& rt, std::initializer_list<const char*> words) {
  if (Button* b = FindButton(rt, words)) return b->Press();
  return false;
}

class VehicleBridge : public Bridge {
 public:
  VehicleBridge() : engine_(std::make_shared<ClipData>(MakeEngineTone(55, 1))),
                    horn_(std::make_shared<ClipData>(Horn())) {}

  void Drive(Runtime& rt, const DriverCommands& c) override {
    horn_held_ = c.horn;
    DriverInput in;
    in.throttle = c.throttle;
    in.brake = c.brake;
    in.steer = c.steer;
    in.handbrake = c.handbrake ? 1.0f : 0.0f;
    // Only what the player holds replaces the channel; with nothing held, scripts and
    // on-screen controls keep whatever they set.
    if (c.throttle > 0 || c.brake > 0 || c.steer != 0 || c.handbrake || held_) {
      VehicleKit::SetDriverInput(in);
      held_ = c.throttle > 0 || c.brake > 0 || c.steer != 0 || c.handbrake;
    }
    // Keys press the HUD's own buttons where it has them, so the game's flow runs as for a tap.
    if (c.toggleEngine && !PressButton(rt, {"engine"}))
      if (VehicleController* v = VehicleKit::PlayerVehicle()) v->ToggleEngine();
    if (c.nextCamera && !PressButton(rt, {"camera"}))
      if (VehicleCamera* cam = VehicleKit::Camera()) cam->ChangeCamera();
    if (c.toggleLights) PressButton(rt, {"light"});
    if (c.leftIndicator) PressButton(rt, {"left", "indicator"});
    if (c.rightIndicator) PressButton(rt, {"right", "indicator"});
    if (c.toggleWipers) PressButton(rt, {"wiper"});
    if (c.pause) PressButton(rt, {"pause"});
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
    if (horn_held_) {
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
  bool horn_held_ = false, held_ = false;
};

const bool registered = RegisterBridge("vehicle", [] { return std::make_unique<VehicleBridge>(); });

}  // namespace
}  // namespace truck::render
