/*
 * Plays a set of clips into a stereo buffer and generates mono tones to play. SetVoices replaces
 * the voice list but carries play positions over by id; Mix then moves those positions on, adds
 * the samples and marks voices that run out, which Finished reports. ApplyKindGains changes the
 * caller's own list, so its gains reach the mixer only through a later SetVoices.
 */
#include "render/Mixer.h"

#include <algorithm>
#include <cmath>

namespace truck::render {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

void Mixer::SetVoices(const std::vector<VoiceState>& wanted) {
  std::vector<Voice> next;
  next.reserve(wanted.size());
  for (const VoiceState& w : wanted) {
    if (!w.clip || w.clip->frames() == 0) continue;
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.state.id == w.id; });
    Voice v;
    // The old copy brings its done mark along with its position, so a finished one-shot stays
    // finished until its playCount or clip changes.
    if (it != voices_.end() && it->state.clip == w.clip && it->state.playCount == w.playCount) {
      v = *it;
    } else {
      v.position = std::max(0.0, w.startSeconds) * w.clip->sampleRate;
    }
    v.state = w;
    next.push_back(std::move(v));
  }
  voices_ = std::move(next);
}

void ApplyKindGains(std::vector<VoiceState>& voices, float music, float effects) {
  for (VoiceState& v : voices) v.volume *= std::clamp(v.music ? music : effects, 0.0f, 1.0f);
}

void Mixer::SetMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

bool Mixer::Finished(std::uint64_t id) const {
  for (const Voice& v : voices_)
    if (v.state.id == id) return v.done;
  // An id without a voice counts as finished, including one SetVoices skipped for having no
  // frames.
  return true;
}

void Mixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  const bool audible = listener_ && master_ > 0;
  for (Voice& v : voices_) {
    if (v.done || v.state.pitch <= 0) continue;
    const ClipData& clip = *v.state.clip;
    const std::size_t n = clip.frames();
    // Clip frames per output frame: pitch 2 on a 22050 Hz clip in a 44100 Hz mix gives 1.
    const double step = static_cast<double>(v.state.pitch) * clip.sampleRate / rate_;
    const float gain = std::clamp(v.state.volume, 0.0f, 1.0f) * master_;
    // Positions advance even when nothing is heard, so a muted listener does not pause sounds.
    for (std::size_t f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(n)) {
        if (!v.state.loop) {
          v.done = true;
          break;
        }
        // Keeps the fraction past the end, 100.5 in a 100-frame loop becoming 0.5, so that looping
        // does not drift.
        v.position = std::fmod(v.position, static_cast<double>(n));
      }
      if (audible) {
        const auto i0 = static_cast<std::size_t>(v.position);
        // The last frame blends towards frame 0 in a loop; otherwise it blends with itself, which
        // avoids reading past the samples.
        const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.state.loop ? 0 : i0);
        const auto t = static_cast<float>(v.position - static_cast<double>(i0));
        for (int ch = 0; ch < 2; ++ch) {
          const int src = clip.channels == 2 ? ch : 0;
          const float a = clip.samples[i0 * clip.channels + src], b = clip.samples[i1 * clip.channels + src];
          out[f * 2 + ch] += (a + (b - a) * t) * gain;
        }
      }
      v.position += step;
    }
  }
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

ClipData MakeEngineTone(float baseHz, float seconds, int sampleRate) {
  ClipData c;
  c.name = "engine";
  c.sampleRate = sampleRate;
  const int cycles = std::max(1, static_cast<int>(std::round(baseHz * seconds)));
  // 55.4 Hz for 1 s gives 55 cycles in 43782 frames. The phase below is spread over n, so rounding
  // n shifts the pitch slightly instead of cutting the last cycle short.
  const std::size_t n = static_cast<std::size_t>(std::round(cycles * sampleRate / baseHz));
  c.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double ph = kTwoPi * cycles * static_cast<double>(i) / static_cast<double>(n);
    // Firing pulses: strong low harmonics, a weaker upper series, slow modulation for roughness.
    double s = 0.55 * std::sin(ph) + 0.3 * std::sin(2 * ph + 0.3) + 0.18 * std::sin(3 * ph + 1.1) +
               0.1 * std::sin(5 * ph) + 0.06 * std::sin(8 * ph + 0.7);
    s *= 0.8 + 0.2 * std::sin(ph / 2);
    c.samples[i] = static_cast<float>(s * 0.5);
  }
  return c;
}

ClipData MakeSine(float hz, float seconds, int sampleRate, float amplitude) {
  ClipData c;
  c.name = "sine";
  c.sampleRate = sampleRate;
  c.samples.resize(static_cast<std::size_t>(seconds * sampleRate));
  for (std::size_t i = 0; i < c.samples.size(); ++i)
    c.samples[i] = amplitude * static_cast<float>(std::sin(kTwoPi * hz * static_cast<double>(i) / sampleRate));
  return c;
}

}  // namespace truck::render
