// The scene's playing sources for the audio device: what the silent device tracks (clip,
// position, gain, pitch), with the clips' samples loaded from their WAV files once.
#include <map>

#include "platform/Audio.h"
#include "render/AudioDevice.h"
#include "render/Bridges.h"
#include "runtime/AudioSystem.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

class AudioBridge : public Bridge {
 public:
  void CollectAudio(Runtime& rt, AudioMix& mix) override {
    AudioSystem& audio = AudioSystem::Of(rt);
    const float master = std::clamp(audio.masterVolume, 0.0f, 1.0f);
    mix.masterVolume = master;
    mix.listenerEnabled = mix.listenerEnabled || (audio.HasListener() && !audio.paused);
    std::map<std::uint64_t, double> seen;
    std::map<std::pair<const AudioSource*, bool>, int> count;
    for (const AudioSystem::Playing& p : audio.Mix()) {
      std::shared_ptr<const ClipData> clip = Samples(p.clip);
      if (!clip) continue;
      // One id per source and voice slot, so a voice keeps its place from frame to frame.
      const int slot = count[{p.source, p.oneShot}]++;
      const std::uint64_t id = (reinterpret_cast<std::uintptr_t>(p.source) << 8) ^
                               (static_cast<std::uint64_t>(slot) << 1) ^ (p.oneShot ? 1 : 0);
      Track& t = tracks_[id];
      // The source went back in its clip: it was played again.
      if (t.clip != p.clip || p.position + 1e-6 < t.position) {
        ++t.playCount;
        t.clip = p.clip;
      }
      t.position = p.position;
      seen[id] = p.position;
      VoiceState v;
      v.id = id;
      v.clip = clip;
      // The device applies the master volume itself; gain already carries it.
      v.volume = master > 0 ? p.gain / master : 0;
      v.pitch = p.pitch;
      v.loop = !p.oneShot && p.source->loop;
      // The scenes name every music clip so (menu_music, offroad_music_l3).
      v.music = p.clip.find("music") != std::string::npos;
      v.playCount = t.playCount;
      v.startSeconds = p.position;
      mix.voices.push_back(v);
    }
    std::erase_if(tracks_, [&](const auto& kv) { return !seen.count(kv.first); });
  }

 private:
  struct Track {
    std::string clip;
    double position = 0;
    std::uint64_t playCount = 0;
  };
  std::shared_ptr<const ClipData> Samples(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    std::shared_ptr<const ClipData> data;
    if (auto clip = AudioClip::Find(name); clip && !clip->file().empty()) data = LoadWav(clip->file());
    clips_[name] = data;  // a clip without samples stays silent, and is not looked up again
    return data;
  }
  std::map<std::string, std::shared_ptr<const ClipData>> clips_;
  std::map<std::uint64_t, Track> tracks_;
};

const bool registered = RegisterBridge("audio", [] { return std::make_unique<AudioBridge>(); });

}  // namespace
}  // namespace truck::render
