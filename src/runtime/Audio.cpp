/*
 * Plays sound on paper: a voice is a position moving through a clip of known length, and no sample
 * is decoded. Play and PlayOneShot add voices to a source and enrol it with the runtime's
 * AudioSystem, which holds it weakly. At frame end the system moves the voices on and lets go of
 * sources that have none left, so starting a sound enrols the source again. Mix lists the same
 * voices with their gains. Clips come from a process-wide registry, which Find fills from WAV
 * headers on demand.
 */
#include <filesystem>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "runtime/AssetCheck.h"
#include "runtime/AudioSystem.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Clips() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  return clips;
}

// Reads four little-endian bytes: hex 44 AC 00 00 gives 44100. The top byte is cast first because
// shifting it as an int could reach the sign bit.
std::uint32_t U32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Length in seconds of a RIFF/WAVE file from its header; negative when it is not one.
double WavLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12];
  if (!in.read(head, 12) || std::string(head, 4) != "RIFF" || std::string(head + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  char chunk[8];
  // Walks the chunks up to data. The fmt chunk must come before it, since the length is data bytes
  // over byte rate: 352800 / 176400 = 2 s.
  while (in.read(chunk, 8)) {
    std::uint32_t size = U32(chunk + 4);
    std::string id(chunk, 4);
    if (id == "fmt ") {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      byteRate = U32(fmt + 8);
      // Passes the rest of fmt and the pad byte that follows an odd-sized chunk: size 18 leaves 2
      // bytes to skip.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      return byteRate ? static_cast<double>(size) / byteRate : -1;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return -1;
}

AudioSystem* SystemOf(const Component& c) { return &AudioSystem::Of(c.gameObject().runtime()); }

}  // namespace

std::string ContentDirectory() { return ContentDir().string(); }

// ---------------------------------------------------------------- clips

std::shared_ptr<AudioClip> AudioClip::Register(std::string name, double length, std::string file) {
  auto clip = std::make_shared<AudioClip>(name, length, std::move(file));
  // A second clip of the same name replaces the entry; sources holding the earlier one keep it
  // through their shared_ptr. The name is moved here, after the clip was built from it.
  Clips()[std::move(name)] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
  if (auto it = Clips().find(name); it != Clips().end()) return it->second;
  // An unregistered name becomes part of a path, so a slash or '..' is refused first. A miss is
  // not remembered: the next call looks at the file again.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
    return nullptr;
  std::string path = ContentDirectory() + "/sounds/" + std::string(name) + ".wav";
  double length = WavLength(path);
  if (length < 0) return nullptr;
  return Register(std::string(name), length, path);
}

// Takes null for no clip, an object with "name" and "length" to define one in place, or a plain
// string that Find must resolve.
void FieldTraits<std::shared_ptr<AudioClip>>::Read(FieldReader& r, std::shared_ptr<AudioClip>& clip) {
  if (r.IsNull()) {
    clip = nullptr;
    return;
  }
  FieldReader* name = r.OptionalMember("name");
  if (name) {
    FieldReader* length = r.Member("length");
    if (!length) throw FieldError("an audio clip defined in place needs \"length\" in seconds");
    double seconds = length->ReadNumber();
    if (seconds < 0) throw FieldError("an audio clip's length cannot be negative");
    const std::string n = name->ReadString();
    // A clip defined in place plays its file when there is one; without it, it is silent.
    if (!std::filesystem::is_regular_file(ContentDirectory() + "/sounds/" + n + ".wav"))
      AssetCheck::Missing("sound '" + n + "' has no file under content/sounds", "it plays silence");
    clip = AudioClip::Register(n, seconds);
    return;
  }
  std::string n = r.ReadString();
  clip = AudioClip::Find(n);
  if (!clip) throw FieldError("unknown audio clip '" + n + "' (not registered, no content/sounds/" + n + ".wav)");
}

// ---------------------------------------------------------------- sources

AudioSource::Voice* AudioSource::Main() {
  // Play removes the previous main voice before adding one, so the first match is the one there
  // is.
  for (auto& v : voices_)
    if (!v.oneShot) return &v;
  return nullptr;
}
const AudioSource::Voice* AudioSource::Main() const {
  return const_cast<AudioSource*>(this)->Main();
}

void AudioSource::Register() { SystemOf(*this)->Track(*this); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("[Audio] '" + gameObject().Path() + "' cannot play: the source is not active and enabled");
    return;
  }
  paused_ = false;
  // One-shots play on while the main voice restarts from 0. The removal precedes the clip test, so
  // Play without a clip silences the old main voice.
  std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
  if (!clip) return;
  voices_.push_back({clip, 0, 1, false});
  Register();
}

// Holds the whole source, one-shots included; its voices stay, so the system keeps tracking it.
void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
  paused_ = false;
  std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("[Audio] '" + gameObject().Path() + "' cannot play: the source is not active and enabled");
    return;
  }
  // Leaves paused_ alone: a one-shot added to a paused source waits for UnPause. A negative scale
  // becomes 0, while values above 1 pass.
  voices_.push_back({std::move(oneShot), 0, std::max(0.0f, volumeScale), true});
  Register();
}

void AudioSource::SetVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

bool AudioSource::isPlaying() const { return !paused_ && !voices_.empty(); }

double AudioSource::time() const {
  const Voice* m = Main();
  return m ? m->position : 0;
}

void AudioSource::SetTime(double seconds) {
  if (Voice* m = Main()) m->position = std::clamp(seconds, 0.0, m->clip->length());
}

void AudioSource::Advance(double seconds) {
  if (paused_ || voices_.empty()) return;
  // A negative pitch counts as 0 and holds the voices where they are.
  const double step = seconds * std::max(0.0f, pitch);
  for (auto& v : voices_) v.position += step;
  std::erase_if(voices_, [this](Voice& v) {
    const double len = v.clip->length();
    if (v.position < len) return false;
    // Looping keeps the overshoot: with a length of 2 s, position 2.2 goes on from 0.2. A zero
    // length is excluded because fmod by 0 gives NaN, so such a voice ends.
    if (!v.oneShot && loop && len > 0) {
      v.position = std::fmod(v.position, len);
      return false;
    }
    return true;
  });
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  voices_.clear();
  paused_ = false;
}

void AudioSource::OnDestroy() { voices_.clear(); }

// ---------------------------------------------------------------- listener and master volume

float AudioListener::volume() { return AudioSystem::Current().masterVolume; }
void AudioListener::SetVolume(float v) {
  // clamp would let NaN through, as its comparisons come out false, so NaN is taken as 0.
  AudioSystem::Current().masterVolume = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
}
bool AudioListener::pause() { return AudioSystem::Current().paused; }
void AudioListener::SetPause(bool paused) { AudioSystem::Current().paused = paused; }

void AudioListener::OnEnable() { AudioSystem::Of(gameObject().runtime()).ListenerEnabled(true); }
void AudioListener::OnDisable() { AudioSystem::Of(gameObject().runtime()).ListenerEnabled(false); }

// ---------------------------------------------------------------- the device

AudioSystem& AudioSystem::Of(Runtime& runtime) {
  if (auto* s = runtime.GetSystem<AudioSystem>()) return *s;
  return runtime.AddSystem<AudioSystem>(runtime);
}

AudioSystem& AudioSystem::Current() { return Of(Runtime::Require()); }

void AudioSystem::Track(AudioSource& source) {
  // Keeps one entry per source, since a second would advance it twice a frame.
  for (auto& w : sources_)
    if (w.lock().get() == &source) return;
  sources_.push_back(source.weak_from_this());
}

void AudioSystem::OnFrameEnd(double) {
  if (paused || sources_.empty()) return;
  const double dt = runtime_.time().unscaledDeltaTime;
  std::erase_if(sources_, [&](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    if (!c || c->IsDestroyed()) return true;
    // Track accepts nothing but an AudioSource, which makes this downcast valid.
    auto& s = static_cast<AudioSource&>(*c);
    s.Advance(dt);
    return s.voices().empty();
  });
}

std::vector<AudioSystem::Playing> AudioSystem::Mix() const {
  std::vector<Playing> out;
  // A missing listener or a global pause brings the gain to 0 but still lists the voices; a source
  // paused by itself is left out.
  const bool heard = HasListener() && !paused;
  for (const auto& w : sources_) {
    auto c = w.lock();
    if (!c || c->IsDestroyed()) continue;
    const auto& s = static_cast<const AudioSource&>(*c);
    if (s.isPaused()) continue;
    for (const auto& v : s.voices()) {
      // Volume 0.5, scale 0.8 and master 0.5 give 0.2. The clamp is repeated because volume can
      // also be set as a field, past SetVolume.
      float gain = heard && !s.mute ? std::clamp(s.volume, 0.0f, 1.0f) * v.volumeScale * masterVolume : 0.0f;
      out.push_back({&s, v.clip->name(), v.position, v.clip->length(), gain, s.pitch,
                     s.transform().position(), s.spatialBlend, v.oneShot});
    }
  }
  return out;
}

}  // namespace truck

namespace truck {
TRUCK_REGISTER_COMPONENT(AudioSource, [](auto& c) {
  c.Field("clip", &AudioSource::clip);
  c.Field("volume", &AudioSource::volume);
  c.Field("pitch", &AudioSource::pitch);
  c.Field("loop", &AudioSource::loop);
  c.Field("playOnAwake", &AudioSource::playOnAwake);
  c.Field("mute", &AudioSource::mute);
  c.Field("spatialBlend", &AudioSource::spatialBlend);
  c.Op("Play", &AudioSource::Play);
  c.Op("Pause", &AudioSource::Pause);
  c.Op("UnPause", &AudioSource::UnPause);
  c.Op("Stop", &AudioSource::Stop);
});
TRUCK_REGISTER_COMPONENT(AudioListener, [](auto&) {});
}  // namespace truck
