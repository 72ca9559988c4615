#pragma once
// The software mixer behind the audio device: sums the playing voices with their volume and
// pitch (linear resampling) into interleaved stereo floats, gated by the listener and scaled by
// the master volume. No SDL here, so it is tested on generated samples.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace truck::render {

struct ClipData {
  std::string name;
  std::vector<float> samples;  // interleaved
  int channels = 1;            // 1 or 2
  int sampleRate = 44100;
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// What the game wants a voice to do; the mixer keeps each voice's play position by id.
struct VoiceState {
  std::uint64_t id = 0;
  std::shared_ptr<const ClipData> clip;
  float volume = 1;  // [0, 1]
  float pitch = 1;   // playback rate; <= 0 holds the voice silent
  bool loop = false;
  // Bumped by every Play: a new value restarts the voice at `startSeconds`.
  std::uint64_t playCount = 0;
  // Where a voice the mixer has not heard of yet starts (a resumed or restarted source).
  double startSeconds = 0;
  bool music = false;  // music rather than an effect: the player's music gain applies
};

// The player's music and effects gains (0 to 1) on each voice by its kind.
void ApplyKindGains(std::vector<VoiceState>& voices, float music, float effects);

class Mixer {
 public:
  explicit Mixer(int sampleRate = 44100) : rate_(sampleRate) {}

  // Replaces the set of playing voices; voices not listed stop.
  void SetVoices(const std::vector<VoiceState>& voices);
  void SetMasterVolume(float v);
  // With no enabled listener nothing is heard.
  void SetListenerEnabled(bool on) { listener_ = on; }

  // Writes `frames` stereo frames (2 floats each), overwriting `out`.
  void Mix(float* out, std::size_t frames);
  // Ids of non-looping voices that have reached their end.
  bool Finished(std::uint64_t id) const;
  int sampleRate() const { return rate_; }

 private:
  struct Voice {
    VoiceState state;
    double position = 0;  // in clip frames
    bool done = false;
  };
  int rate_;
  float master_ = 1;
  bool listener_ = true;
  std::vector<Voice> voices_;
};

// A loopable engine tone: a few harmonics of `baseHz` with a little roughness, `seconds` long
// (rounded to whole cycles so the loop point is seamless). Pitch then follows engine speed.
ClipData MakeEngineTone(float baseHz = 55, float seconds = 1, int sampleRate = 44100);
// A sine wave, for tests and the horn.
ClipData MakeSine(float hz, float seconds, int sampleRate = 44100, float amplitude = 0.5f);

}  // namespace truck::render
