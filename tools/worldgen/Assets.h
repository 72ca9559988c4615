#pragma once
// Generated art: procedural textures written as PNG and tones and noise written as WAV, under
// the content directory (textures/NAME.png, sounds/NAME.wav, the names scenes use).
#include <functional>
#include <string>

namespace worldgen {

// Every texture and sound both play scenes use. Returns false (with a message) on a write error.
bool WriteTextures(const std::string& contentDir);
bool WriteSounds(const std::string& contentDir);

inline constexpr int kSoundRate = 22050;  // samples per second of every generated sound
// DIR/NAME.wav: mono 16-bit, `seconds` long, the samples `wave(t)` (t in s, clamped to -1..1).
// False, with a message, on a write error.
bool WriteWav(const std::string& dir, const std::string& name, double seconds, const std::function<double(double)>& wave);

}  // namespace worldgen
