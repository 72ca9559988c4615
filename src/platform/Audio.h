#pragma once
// Sound: clips, sources that play them, the listener that hears them and the master volume.
// Headless runs have a silent device: sources keep their playback position in frame time, so a
// source stops playing when its clip has run out, and a windowed mixer reads the same state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"

namespace truck {

// A sound asset. Scene data names a clip by its name (a registered clip or
// content/sounds/NAME.wav) or defines one in place as {"name": ..., "length": seconds}.
class AudioClip {
 public:
  AudioClip(std::string name, double length, std::string file = {})
      : name_(std::move(name)), length_(length < 0 ? 0 : length), file_(std::move(file)) {}
  const std::string& name() const { return name_; }
  double length() const { return length_; }  // seconds at pitch 1
  const std::string& file() const { return file_; }  // the WAV file, empty for a silent clip

  // Registers a clip by name for scene data and Find (replacing one of the same name).
  static std::shared_ptr<AudioClip> Register(std::string name, double length,
                                             std::string file = {});
  // A registered clip, else content/sounds/NAME.wav; nullptr when neither exists.
  static std::shared_ptr<AudioClip> Find(std::string_view name);

 private:
  std::string name_;
  double length_;
  std::string file_;
};

template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static void Read(FieldReader& r, std::shared_ptr<AudioClip>& clip);
};

class AudioSource : public Component {
 public:
  // --- settings (scene data) ---
  std::shared_ptr<AudioClip> clip;
  float volume = 1;        // [0, 1]
  float pitch = 1;         // playback speed; 1 = as recorded
  bool loop = false;
  bool playOnAwake = true; // starts playing whenever the source is enabled
  bool mute = false;
  float spatialBlend = 0;  // [0, 1]: 0 = the same everywhere, 1 = fully positional

  // --- operations ---
  // Starts the clip from its beginning (restarts it when playing). A source that is not active
  // and enabled does not play (warning).
  void Play();
  void Pause();
  void UnPause();
  // Ends the clip; one-shots keep playing.
  void Stop();
  // Plays `oneShot` once on top of whatever plays; several one-shots overlap.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void SetVolume(float v);

  // True while the clip or a one-shot plays (paused counts as not playing).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  double time() const;     // position in the clip, seconds
  void SetTime(double seconds);

  // --- state for the mixer ---
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip
    float volumeScale = 1;
    bool oneShot = false;
  };
  const std::vector<Voice>& voices() const { return voices_; }
  // Moves playback on by `seconds` of frame time (the audio system calls it every frame).
  void Advance(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Voice* Main();
  const Voice* Main() const;
  void Register();
  std::vector<Voice> voices_;
  bool paused_ = false;
};

class AudioListener : public Component {
 public:
  // The master volume of the current runtime, [0, 1]; values outside are clamped.
  static float volume();
  static void SetVolume(float v);
  // Pauses every source without changing its state.
  static bool pause();
  static void SetPause(bool paused);

  // Sound is heard while at least one listener is active and enabled.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace truck
