/*
 * Plays the game's voices through SDL and turns WAV files into float clips. Open starts a device
 * whose callback pulls frames from the mixer on SDL's audio thread, while Update swaps in new
 * voices and settings under the device lock. LoadWav works without a device.
 */
#include "render/AudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace truck::render {

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  // The callback needs the device object; it is set before the device is unpaused.
  std::unique_ptr<AudioDevice> d(new AudioDevice(44100));
  want.userdata = d.get();
  // With 0 allowed changes SDL converts for the hardware itself, so the callback keeps to the
  // stereo floats at 44100 Hz that the mixer was built for.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!d->device_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_PauseAudioDevice(d->device_, 0);
  return d;
}

AudioDevice::~AudioDevice() {
  // Closing stops the callback before mixer_ is destroyed; device_ is still 0 when opening failed.
  if (device_) SDL_CloseAudioDevice(device_);
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  // A frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
  d->mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

void AudioDevice::Update(const std::vector<VoiceState>& voices, float masterVolume, bool listenerEnabled) {
  // The callback can't run while this is held, so no buffer mixes new voices with an old volume.
  SDL_LockAudioDevice(device_);
  mixer_.SetVoices(voices);
  mixer_.SetMasterVolume(masterVolume);
  mixer_.SetListenerEnabled(listenerEnabled);
  SDL_UnlockAudioDevice(device_);
}

std::shared_ptr<ClipData> LoadWav(const std::string& path) {
  if (!std::filesystem::exists(path)) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    Log::Warning("[Audio] '" + path + "' is not a readable WAV file: " + SDL_GetError());
    return nullptr;
  }
  const int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(channels), spec.freq) < 0) {
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
  // times the source.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::copy(buffer, buffer + length, work.begin());
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto clip = std::make_shared<ClipData>();
  clip->name = std::filesystem::path(path).stem().string();
  clip->channels = channels;
  clip->sampleRate = spec.freq;
  clip->samples.resize(outBytes / sizeof(float));
  std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
  return clip;
}

}  // namespace truck::render
