#pragma once
// The SDL2 audio device: pulls stereo floats from a Mixer on SDL's audio thread. Updates from the
// game go through Update(), which takes the device lock for the short copy only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Mixer.h"

namespace truck::render {

class AudioDevice {
 public:
  // nullptr (with `error`) when no device opens; the game then runs silent.
  static std::unique_ptr<AudioDevice> Open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  void Update(const std::vector<VoiceState>& voices, float masterVolume, bool listenerEnabled);
  int sampleRate() const { return mixer_.sampleRate(); }

 private:
  explicit AudioDevice(int rate) : mixer_(rate) {}
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t device_ = 0;
  Mixer mixer_;
};

// Loads a WAV file as float samples (mono or stereo, its own rate). nullptr on failure.
std::shared_ptr<ClipData> LoadWav(const std::string& path);

}  // namespace truck::render
