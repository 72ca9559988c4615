// The engine sound of a scripted drive, rendered through the mixer: idle at a standstill with
// the engine on, the pitch rising through a gear and falling at the change up, silence with the
// engine off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "render/Mixer.h"
#include "runtime/physics/PhysicsFixture.h"

namespace truck::testing {
namespace {

constexpr float kToneHz = 100;  // the test's engine clip: a plain tone, so its pitch reads cleanly
constexpr int kRate = 44100;
constexpr double kWindow = 0.1;  // s of sound per measured pitch

struct Window {
  float hz = 0, rms = 0;
  int gear = 0;
};

class EngineSoundTest : public PhysicsTest {
 protected:
  // Runs `seconds` frame by frame, mixing the engine voice as the audio device would.
  void Play(double seconds, const std::function<void()>& each = {}) {
    Run(seconds, [&] {
      if (each) each();
      render::VoiceState v;
      v.id = 1;
      v.clip = clip;
      v.loop = true;
      v.pitch = truck->engineSoundPitch();
      v.volume = truck->engineSoundVolume();
      mixer.SetVoices({v});
      const auto frames = static_cast<std::size_t>(runtime.time().deltaTime * kRate + 0.5);
      std::vector<float> out(frames * 2);
      mixer.Mix(out.data(), frames);
      for (std::size_t i = 0; i < frames; ++i) {
        left.push_back(out[2 * i]);
        gears.push_back(truck->engineRunning ? truck->gear() : 0);
      }
    });
  }
  // Pitch (from upward zero crossings) and loudness of each window of the sound so far.
  std::vector<Window> Windows() const {
    std::vector<Window> w;
    const auto n = static_cast<std::size_t>(kWindow * kRate);
    for (std::size_t at = 0; at + n <= left.size(); at += n) {
      Window x;
      int crossings = 0;
      double sum = 0;
      for (std::size_t i = at; i < at + n; ++i) {
        sum += left[i] * left[i];
        if (i > at && left[i - 1] < 0 && left[i] >= 0) ++crossings;
      }
      x.hz = static_cast<float>(crossings / kWindow);
      x.rms = static_cast<float>(std::sqrt(sum / n));
      x.gear = gears[at + n - 1] == gears[at] ? gears[at] : -9;  // -9: a change inside the window
      w.push_back(x);
    }
    return w;
  }

  VehicleController* truck = nullptr;
  render::Mixer mixer{kRate};
  std::shared_ptr<const render::ClipData> clip =
      std::make_shared<render::ClipData>(render::MakeSine(kToneHz, 1, kRate));
  std::vector<float> left;
  std::vector<int> gears;
};

TEST_F(EngineSoundTest, PitchFollowsTheEngineThroughTheGearsIdleAndSilence) {
  Build([&] {
    FlatGround();
    truck = &vehicles::BuildTruck({0, 0.2f, -900});
  });
  Run(1);
  truck->StartEngine();
  Play(1);  // standing, engine running
  truck->input = {1, 0, 0, 0};
  bool second = false;
  Play(20, [&] { second = second || truck->gear() >= 3; });
  ASSERT_TRUE(second) << "reached third gear";
  truck->input = {};
  truck->KillEngine();
  Play(0.5);

  const std::vector<Window> w = Windows();
  ASSERT_GT(w.size(), 20u);
  // Idle: the lowest pitch, heard.
  const float idleHz = kToneHz * truck->minEngineSoundPitch;
  EXPECT_NEAR(w[3].hz, idleHz, idleHz * 0.1f);
  EXPECT_GT(w[3].rms, 0.05f);
  // Through first gear the pitch rises; the first window in second gear is lower than the last
  // in first (the change up is heard as a dip).
  float firstLow = 1e9f, firstHigh = 0, lastInFirst = 0, firstInSecond = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i].gear == 1 && i > 10) {
      firstLow = std::min(firstLow, w[i].hz);
      firstHigh = std::max(firstHigh, w[i].hz);
      lastInFirst = w[i].hz;
    }
    if (w[i].gear == 2 && firstInSecond == 0) firstInSecond = w[i].hz;
  }
  EXPECT_GT(firstHigh, firstLow * 1.3f) << "the pitch rises through first gear";
  EXPECT_LT(firstInSecond, lastInFirst * 0.9f) << "and falls at the change up";
  EXPECT_LE(w[w.size() - 2].rms, 1e-4f) << "silent with the engine off";
}

}  // namespace
}  // namespace truck::testing
