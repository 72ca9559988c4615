/*
 * Feeds the mixer lists of voices over small generated clips and checks the interleaved stereo
 * floats that come back. A voice is written as id, clip, volume, pitch, loop flag and a play
 * number that changes when the sound is started again. Mixing moves every voice forward, so within
 * a test the expected values depend on how many frames were pulled before. Clips hold either one
 * constant value, to check gains, or a ramp, whose output tells which sample was read.
 */
#include "render/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace truck::render {
namespace {

std::shared_ptr<const ClipData> Constant(float value, std::size_t frames, int rate = 44100) {
  auto c = std::make_shared<ClipData>();
  c->samples.assign(frames, value);
  c->sampleRate = rate;
  return c;
}

// Sample i holds i / frames, so with 100 frames an output of 0.2 means sample 20 was read.
std::shared_ptr<const ClipData> Ramp(std::size_t frames) {
  auto c = std::make_shared<ClipData>();
  for (std::size_t i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i) / frames);
  return c;
}

std::vector<float> MixFrames(Mixer& m, std::size_t frames) {
  // 99 lies outside the clipped range, so a sample that Mix leaves unwritten or merely adds to
  // stands out.
  std::vector<float> out(frames * 2, 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, VolumeMasterAndListenerGate) {
  Mixer m;
  m.SetVoices({{1, Constant(0.5f, 1000), 0.5f, 1, false, 1}, {2, Constant(0.25f, 1000), 1, 1, false, 1}});
  auto out = MixFrames(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // 0.5 * 0.5 + 0.25
  EXPECT_FLOAT_EQ(out[1], 0.5f);  // mono goes to both sides
  m.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(MixFrames(m, 10)[4], 0.25f);
  m.SetMasterVolume(7);  // clamped to 1
  EXPECT_FLOAT_EQ(MixFrames(m, 10)[4], 0.5f);
  m.SetListenerEnabled(false);
  for (float s : MixFrames(m, 10)) EXPECT_EQ(s, 0.0f);
  m.SetListenerEnabled(true);
  // Time went on while nothing was heard: 40 of the 1000 frames are used up.
  EXPECT_FLOAT_EQ(MixFrames(m, 10)[0], 0.5f);
  EXPECT_FALSE(m.Finished(1));
}

TEST(Mixer, ThePlayersMusicAndEffectsGainsEachScaleTheirOwnVoices) {
  const auto music = Constant(0.5f, 1000), effect = Constant(0.25f, 1000);
  struct Case {
    float musicGain, effectsGain, heard;
  };
  // The last case tells a clamped gain from a clipped sum: 7 held to 1 gives 0.5 + 0.25 = 0.75,
  // while 7 * 0.5 would end up clipped at 1.
  for (const Case& c : {Case{1, 1, 0.75f}, Case{0, 1, 0.25f}, Case{1, 0, 0.5f}, Case{0.5f, 0.5f, 0.375f}, Case{7, 1, 0.75f}}) {
    std::vector<VoiceState> voices{{1, music, 1, 1, false, 1}, {2, effect, 1, 1, false, 1}};
    voices[0].music = true;
    // Changes the voices in place, so it has to run before they are handed to the mixer.
    ApplyKindGains(voices, c.musicGain, c.effectsGain);
    Mixer m;
    m.SetVoices(voices);
    EXPECT_FLOAT_EQ(MixFrames(m, 4)[2], c.heard) << c.musicGain << " " << c.effectsGain;
  }
}

TEST(Mixer, PitchResamplesAndClipEndsOrLoops) {
  Mixer m;
  const auto ramp = Ramp(100);
  m.SetVoices({{1, ramp, 1, 2, false, 1}});  // double speed: every other sample
  auto out = MixFrames(m, 60);
  EXPECT_NEAR(out[2 * 10], 20.0f / 100, 1e-6f);
  EXPECT_NEAR(out[2 * 49], 98.0f / 100, 1e-6f);
  // Frame 50 would read sample 100, one past the last.
  EXPECT_EQ(out[2 * 50], 0.0f) << "a clip played past its end";
  EXPECT_TRUE(m.Finished(1));

  // A new id starts at sample 0; frame 1 falls at position 0.5, halfway between 0 and 0.01.
  m.SetVoices({{2, ramp, 1, 0.5f, false, 1}});  // half speed: interpolated in between
  out = MixFrames(m, 4);
  EXPECT_NEAR(out[2 * 1], 0.5f / 100, 1e-6f);
  EXPECT_NEAR(out[2 * 3], 1.5f / 100, 1e-6f);

  m.SetVoices({{3, ramp, 1, 1, true, 1}});
  out = MixFrames(m, 250);
  EXPECT_NEAR(out[2 * 205], 5.0f / 100, 1e-6f) << "a looping clip does not wrap";
  EXPECT_FALSE(m.Finished(3));
}

TEST(Mixer, PositionsSurviveUpdatesAndRestartOnPlay) {
  Mixer m;
  const auto ramp = Ramp(100);
  m.SetVoices({{1, ramp, 1, 1, false, 1}});
  MixFrames(m, 30);
  m.SetVoices({{1, ramp, 0.5f, 1, false, 1}});  // a volume change keeps the position
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.5f * 30 / 100, 1e-6f);
  // Same id, but the play number goes from 1 to 2, which sends the voice back to sample 0.
  m.SetVoices({{1, ramp, 1, 1, false, 2}});  // played again
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.0f, 1e-6f);
  // A clip at another sample rate plays at its own speed.
  m.SetVoices({{4, Ramp(100), 1, 1, false, 1}});
  auto half = std::make_shared<ClipData>(*Ramp(100));
  half->sampleRate = 22050;
  m.SetVoices({{5, half, 1, 1, false, 1}});
  EXPECT_NEAR(MixFrames(m, 3)[2 * 2], 1.0f / 100, 1e-6f);
}

TEST(Mixer, SumIsClippedAndEngineToneLoopsSeamlessly) {
  Mixer m;
  m.SetVoices({{1, Constant(0.8f, 100), 1, 1, false, 1}, {2, Constant(0.8f, 100), 1, 1, false, 1}});
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 1.0f);
  const ClipData tone = MakeEngineTone(55, 1);
  ASSERT_GT(tone.frames(), 1000u);
  // The last sample leads smoothly into the first.
  const float step = std::fabs(tone.samples[1] - tone.samples[0]);
  // The jump at the loop point may be at most about three times the tone's first step; a larger
  // one would be heard as a click on each pass.
  EXPECT_LT(std::fabs(tone.samples.front() - tone.samples.back()), step * 3 + 1e-3f);
  float peak = 0;
  for (float s : tone.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 1.0f);
}

}  // namespace
}  // namespace truck::render
