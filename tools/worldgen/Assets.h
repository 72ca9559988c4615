#pragma once
// Generated art: procedural textures written as PNG and tones and noise written as WAV, under
// the content directory (textures/NAME.png, sounds/NAME.wav, the names scenes use).
#include <string>

namespace worldgen {

// Every texture and sound both play scenes use. Returns false (with a message) on a write error.
bool WriteTextures(const std::string& contentDir);
bool WriteSounds(const std::string& contentDir);

}  // namespace worldgen
