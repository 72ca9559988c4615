// The window's bridges into a running scene, without a window: driving keys onto the kit's
// driver-input channel and HUD buttons, and the voices the audio device is given.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "TestRuntime.h"
#include "platform/Audio.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"
#include "render/Bridges.h"
#include "runtime/AudioSystem.h"

namespace truck::testing {
namespace {
using render::Key;

// Holds one key mapper and the two bridges for a whole test, so a key pressed in one Drive call
// stays down in later ones until it is released. A test builds its scene, names the player vehicle
// and then works the bridges by hand, as no window is there to do it.
class WindowBridges : public RuntimeTest {
 protected:
  // Presses go in before releases, and a single Take passes both to the bridge. An empty call
  // still counts as a step: it carries the keys already held.
  void Drive(std::initializer_list<Key> press, std::initializer_list<Key> release = {}) {
    for (Key k : press) input.KeyDown(k);
    for (Key k : release) input.KeyUp(k);
    vehicle->Drive(runtime, input.Take());
  }
  std::unique_ptr<render::Bridge> vehicle = render::MakeBridge("vehicle");
  std::unique_ptr<render::Bridge> audio = render::MakeBridge("audio");
  render::InputMapper input;
};

// Walks through one key session in order: steering ramps, release, a channel set by script, then
// the engine and HUD keys. The journal is compared only at the end, so it also shows that the
// driving keys and E pressed no button.
TEST_F(WindowBridges, KeysDriveTheChannelAndPressHudButtons) {
  VehicleController* truck = nullptr;
  LoadBuilt("drive", [&] {
    truck = &GameObject::Create("Truck")->AddComponent<VehicleController>();
    auto hud = GameObject::Create("HUD");
    GameObject::Create("PauseBtn", hud.get())->AddComponent<Button>().onClick.AddListener([&] { journal.Add("pause"); });
    auto lights = GameObject::Create("HeadLightsButton", hud.get());
    lights->AddComponent<Button>().onClick.AddListener([&] { journal.Add("lights"); });
    GameObject::Create("LeftIndicator", hud.get())->AddComponent<Button>().onClick.AddListener([&] { journal.Add("left"); });
    auto wipers = GameObject::Create("Wipers", hud.get());
    wipers->AddComponent<Button>().onClick.AddListener([&] { journal.Add("wipers"); });
    wipers->SetActive(false);  // a hidden button is not pressed by its key
  });
  // The builder has filled in the pointer by now; the scene owns the truck, and the test only
  // borrows it.
  VehicleKit::SetPlayerVehicle(truck);
  ASSERT_NE(vehicle, nullptr);

  // The wheel turns to full lock over half a second of frames, and as long back.
  auto frames = [&](double seconds) {
    // The step is read after the frame has run, so t adds up the game time that really passed.
    for (double t = 0; t < seconds; t += runtime.time().deltaTime) {
      runtime.Frame();
      Drive({});
    }
  };
  Drive({Key::W, Key::A, Key::Space});
  frames(0.25);
  DriverInput in = VehicleKit::driverInput();
  // Full lock in 0.5 s is 2 units per second, so 0.25 s gives about 0.5, negative for left. The
  // tolerance leaves room for whole frames.
  EXPECT_NEAR(in.steer, -0.5f, 0.1f);
  frames(0.3);
  in = VehicleKit::driverInput();
  EXPECT_EQ(in.throttle, 1);
  // By now 0.55 s would give 1.1, so the exact -1 shows that the ramp is clamped.
  EXPECT_EQ(in.steer, -1);
  EXPECT_EQ(in.handbrake, 1);
  Drive({}, {Key::W, Key::A, Key::Space});
  in = VehicleKit::driverInput();
  EXPECT_EQ(in.throttle, 0);
  // Throttle drops at once, but the wheel has had only one step back towards the centre.
  EXPECT_LT(in.steer, -0.9f);
  frames(0.55);
  // Exactly zero: the return stops at the centre and does not swing to the other side.
  EXPECT_EQ(VehicleKit::driverInput().steer, 0);
  // With nothing held the keyboard leaves the channel to scripts and on-screen controls.
  VehicleKit::SetDriverInput({0.5f, 0, 0.25f, 0});
  Drive({});
  EXPECT_EQ(VehicleKit::driverInput().throttle, 0.5f);

  // No engine button in this HUD: E works the kit directly.
  EXPECT_FALSE(truck->engineRunning);
  Drive({Key::E});
  EXPECT_TRUE(truck->engineRunning);
  Drive({Key::Escape, Key::L, Key::Q, Key::R}, {Key::E});
  // The order is the bridge's own, not that of the key presses, which began with Escape.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"lights", "left", "pause"}));
}

TEST_F(WindowBridges, EngineKeyPressesTheHudsStartButtonWhenThereIsOne) {
  VehicleController* truck = nullptr;
  LoadBuilt("start", [&] {
    truck = &GameObject::Create("Truck")->AddComponent<VehicleController>();
    // The listener only writes to the journal, so an engine found running could only have been
    // started by the key itself.
    GameObject::Create("Startengine")->AddComponent<Button>().onClick.AddListener([&] { journal.Add("start"); });
  });
  VehicleKit::SetPlayerVehicle(truck);
  Drive({Key::E});
  EXPECT_EQ(journal.events, (std::vector<std::string>{"start"}));
  EXPECT_FALSE(truck->engineRunning) << "the HUD's own operation decides, not the key";
}

TEST_F(WindowBridges, AudioVoicesFollowSourcesAndTheEngineIsSynthesisedWithoutAClip) {
  VehicleController* truck = nullptr;
  AudioSource* music = nullptr;
  LoadBuilt("sound", [&] {
    auto listener = GameObject::Create("Listener");
    listener->AddComponent<AudioListener>();
    truck = &GameObject::Create("Truck")->AddComponent<VehicleController>();
    music = &GameObject::Create("Music")->AddComponent<AudioSource>();
    // Keeps the music out of the first mixes, leaving the engine as the only possible voice.
    music->playOnAwake = false;
  });
  VehicleKit::SetPlayerVehicle(truck);
  render::AudioMix mix;
  vehicle->CollectAudio(runtime, mix);
  EXPECT_TRUE(mix.voices.empty()) << "an engine that is off is silent";
  truck->StartEngine();
  runtime.RunFrames(3);
  // Both bridges add to the same mix, so it is emptied before each new collection.
  mix = {};
  audio->CollectAudio(runtime, mix);
  vehicle->CollectAudio(runtime, mix);
  ASSERT_EQ(mix.voices.size(), 1u);
  EXPECT_TRUE(mix.voices[0].loop);
  EXPECT_NEAR(mix.voices[0].pitch, std::max(0.05f, truck->engineSoundPitch()), 1e-6f);
  EXPECT_TRUE(mix.listenerEnabled);

  AudioListener::SetVolume(0.25f);
  mix = {};
  audio->CollectAudio(runtime, mix);
  EXPECT_FLOAT_EQ(mix.masterVolume, 0.25f);

  // A source whose clip has no samples plays silent rather than failing.
  music->clip = AudioClip::Register("silent", 2.0);
  music->Play();
  mix = {};
  audio->CollectAudio(runtime, mix);
  // The engine still runs, but its voice comes from the vehicle bridge, which is not asked here.
  EXPECT_TRUE(mix.voices.empty());

  // A WAV clip: 16-bit mono at 22050 Hz, a constant half-scale signal.
  const auto path = std::filesystem::temp_directory_path() / "truck_bridge_clip.wav";
  {
    std::ofstream f(path, std::ios::binary);
    // 2205 samples at 22050 Hz last 0.1 s, the length registered below, and take 4410 bytes.
    const std::uint32_t n = 2205, bytes = n * 2;
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVEfmt ", 8); u32(16); u16(1); u16(1);
    u32(22050); u32(22050 * 2); u16(2); u16(16); f.write("data", 4); u32(bytes);
    // 16384 of 32768 is the 0.5 expected of the decoded samples.
    for (std::uint32_t i = 0; i < n; ++i) u16(16384);
  }
  music->clip = AudioClip::Register("tone", 0.1, path.string());
  music->volume = 0.5f;
  music->Play();
  mix = {};
  audio->CollectAudio(runtime, mix);
  // Removed before the assertions, since a failed ASSERT leaves the test at once and would leave
  // the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(mix.voices.size(), 1u);
  const auto& v = mix.voices[0];
  ASSERT_NE(v.clip, nullptr);
  EXPECT_EQ(v.clip->sampleRate, 22050);
  EXPECT_EQ(v.clip->frames(), 2205u);
  EXPECT_NEAR(v.clip->samples[100], 0.5f, 1e-3f);
  // The master volume is still 0.25 here, so a voice with it already applied would read 0.125.
  EXPECT_FLOAT_EQ(v.volume, 0.5f) << "the source's volume, with the master applied by the device";
  // Copied because v refers into mix, which is cleared before the comparison.
  const std::uint64_t firstPlay = v.playCount;
  runtime.RunFrames(1);
  music->Play();  // from the start again
  mix = {};
  audio->CollectAudio(runtime, mix);
  ASSERT_EQ(mix.voices.size(), 1u);
  EXPECT_EQ(mix.voices[0].playCount, firstPlay) << "a Play seen at the same clip position keeps the voice";
  // Lets the clip move on and records that position, so the Play below is seen as a jump back to
  // the start.
  runtime.RunFrames(3);
  mix = {};
  audio->CollectAudio(runtime, mix);
  music->Play();
  render::AudioMix again;
  audio->CollectAudio(runtime, again);
  ASSERT_EQ(again.voices.size(), 1u);
  EXPECT_GT(again.voices[0].playCount, mix.voices[0].playCount) << "Play again restarts the device's voice";
}

}  // namespace
}  // namespace truck::testing
