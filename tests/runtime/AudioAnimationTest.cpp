/*
 * Plays sounds, waypoint moves, timelines and animation clips inside a test runtime and checks
 * them against the runtime's own clock. A test builds a small scene, looks its objects up by name,
 * then advances frames with RunUntilTime and compares state with what the elapsed time implies.
 * Target times are added to a start time read from the clock just before the action, because the
 * clock is already running by then. Sound is judged by the source's own state and by the mix the
 * audio system would output, which also shows the final gain.
 */
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "runtime/AudioSystem.h"

namespace truck {
namespace {

class AudioTest : public testing::RuntimeTest {
 protected:
  // Builds a scene holding a listener and one source that stays silent until the test calls Play.
  // The raw pointer carries the object out of the build function, which must have run by the time
  // LoadBuilt returns. The reference handed back points into the loaded scene, so it must not
  // outlive that scene.
  AudioSource& Source(float clipLength, float pitch = 1, bool loop = false) {
    auto clip = std::make_shared<AudioClip>("horn", clipLength);
    GameObject* o = nullptr;
    LoadBuilt("S", [&] {
      GameObject::Create("Listener")->AddComponent<AudioListener>();
      auto s = GameObject::Create("Sound");
      auto& src = s->AddComponent<AudioSource>();
      src.playOnAwake = false;
      src.clip = clip;
      src.pitch = pitch;
      src.loop = loop;
      o = s.get();
    });
    return *o->GetComponent<AudioSource>();
  }
};

TEST_F(AudioTest, IsPlayingEndsWhenTheClipHasRunOutInFrameTime) {
  struct Case {
    const char* name;
    float length, pitch;
    bool loop;
    // Both are seconds after Play. At double pitch a 1 s clip lasts 1 / 2 = 0.5 s, so it must
    // still play at 0.45 and be over by 0.52. A negative stoppedBy means the sound never ends: the
    // looping clip of 0.5 s is still playing at 3 s, six lengths in.
    double stillPlayingAt, stoppedBy;
  };
  const std::vector<Case> cases = {
      {"plain", 1.0f, 1, false, 0.95, 1.02},
      {"double pitch", 1.0f, 2, false, 0.45, 0.52},
      {"looping", 0.5f, 1, true, 3.0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource& s = Source(c.length, c.pitch, c.loop);
    const double start = runtime.time().time;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    RunUntilTime(start + c.stillPlayingAt);
    EXPECT_TRUE(s.isPlaying());
    if (c.stoppedBy > 0) {
      RunUntilTime(start + c.stoppedBy);
      EXPECT_FALSE(s.isPlaying());
      // The ended sound must also have left the mix, not just report that it stopped.
      EXPECT_TRUE(AudioSystem::Current().Mix().empty());
    }
  }
}

TEST_F(AudioTest, PauseHoldsThePositionAndStopEndsIt) {
  AudioSource& s = Source(1.0f);
  s.Play();
  RunUntilTime(runtime.time().time + 0.5);
  s.Pause();
  // Read after Pause, so it is the held position. The 2 s that follow are longer than what is left
  // of the 1 s clip, so a pause that let time run on would show up as a changed position.
  const double at = s.time();
  EXPECT_FALSE(s.isPlaying());
  RunUntilTime(runtime.time().time + 2);
  EXPECT_DOUBLE_EQ(s.time(), at);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndEachOtherWithTheirOwnGain) {
  AudioSource& s = Source(2.0f);
  s.volume = 0.5f;
  // The listener's volume multiplies every gain below: the clip gives 0.5 * 0.5 = 0.25, and the
  // second one-shot 0.5 * 0.5 * 0.5 = 0.125. The mix lists the clip first and then the one-shots
  // in the order they were started.
  AudioListener::SetVolume(0.5f);
  s.Play();
  auto blip = std::make_shared<AudioClip>("blip", 0.25);
  s.PlayOneShot(blip, 1.0f);
  s.PlayOneShot(blip, 0.5f);
  auto mix = AudioSystem::Current().Mix();
  ASSERT_EQ(mix.size(), 3u);
  EXPECT_FLOAT_EQ(mix[0].gain, 0.25f);
  EXPECT_FLOAT_EQ(mix[2].gain, 0.125f);
  // Past the 0.25 s of the one-shots but well inside the 2 s clip, so one entry must remain.
  RunUntilTime(runtime.time().time + 0.3);
  EXPECT_EQ(AudioSystem::Current().Mix().size(), 1u) << "the one-shots ended, the clip plays on";
  s.Stop();
  s.PlayOneShot(blip);
  EXPECT_TRUE(s.isPlaying()) << "a one-shot alone counts as playing";

  // Without an enabled listener nothing is heard, though playback goes on.
  runtime.Find("Listener")->GetComponent<AudioListener>()->SetEnabled(false);
  // The entry stays in the mix with gain 0 instead of disappearing. No frame has run since the
  // last PlayOneShot, so that one-shot is still there to be read at index 0.
  EXPECT_FLOAT_EQ(AudioSystem::Current().Mix()[0].gain, 0.0f);
}

TEST_F(AudioTest, MasterVolumeIsClampedAndADisabledSourceDoesNotPlay) {
  // Called for the scene it builds; the source itself is looked up by name further down.
  Source(1.0f);
  for (auto [in, out] : std::vector<std::pair<float, float>>{
           {1.5f, 1}, {-0.2f, 0}, {0.14285715f, 0.14285715f}, {1, 1}, {0, 0}}) {
    AudioListener::SetVolume(in);
    EXPECT_FLOAT_EQ(AudioListener::volume(), out) << in;
  }
  // 0.9 + 0.14285715 is about 1.04, so stepping up from the stored volume has to stop at 1 as
  // well.
  AudioListener::SetVolume(0.9f);
  AudioListener::SetVolume(AudioListener::volume() + 0.14285715f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

  AudioSource& s = *runtime.Find("Sound")->GetComponent<AudioSource>();
  // Play on a disabled source is refused with a log line that names the object. Play is called
  // again after enabling so that the deactivation below has a running sound to silence.
  s.SetEnabled(false);
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(Log::Contains("[Audio] 'Sound' cannot play: the source is not active and enabled"));
  s.SetEnabled(true);
  s.Play();
  runtime.Find("Sound")->SetActive(false);
  EXPECT_FALSE(s.isPlaying()) << "deactivation silences the source";
}

using AnimationTest = testing::RuntimeTest;

TEST_F(AnimationTest, WaypointFollowerMovesAtItsSpeedAlongThePathWhileEnabled) {
  LoadBuilt("S", [] {
    auto a = GameObject::Create("A");
    a->transform().SetPosition({0, 0, 10});
    auto b = GameObject::Create("B");
    b->transform().SetPosition({10, 0, 10});
    auto goat = GameObject::Create("Goat");
    auto& f = goat->AddComponent<WaypointFollower>();
    // The follower starts at the origin and walks to the first waypoint instead of jumping there.
    // At 5 m/s the 10 m to A take 2 s and the 10 m on to B another 2 s.
    f.waypoints = {a->ref(), nullptr, b->ref()};  // the missing entry is skipped
    f.speed = 5;
    f.SetEnabled(false);
  });
  GameObject& goat = *runtime.Find("Goat");
  auto& f = *goat.GetComponent<WaypointFollower>();
  RunUntilTime(1);
  EXPECT_EQ(goat.transform().position(), Vec3(0, 0, 0)) << "disabled: stays";

  f.SetEnabled(true);
  // Timing starts when the follower is enabled, since the disabled second before it must not count
  // as travel.
  const double t0 = runtime.time().time;
  RunUntilTime(t0 + 1);
  EXPECT_NEAR(goat.transform().position().z, 5, 1e-3);
  EXPECT_NEAR(goat.transform().eulerAngles().y, 0, 1e-2);
  RunUntilTime(t0 + 3);  // 15 m: 10 to the corner, 5 along the second leg
  EXPECT_NEAR(Distance(goat.transform().position(), Vec3(5, 0, 10)), 0, 1e-3);
  EXPECT_NEAR(goat.transform().eulerAngles().y, 90, 1e-2);
  RunUntilTime(t0 + 10);
  // By 10 s the 4 s path is long done. The comparison is exact: the follower must land on the last
  // waypoint, not stop near it or run past it.
  EXPECT_EQ(goat.transform().position(), Vec3(10, 0, 10));
  EXPECT_TRUE(f.finished());

  // Looping over waypoints that share one spot must not hang the frame.
  f.waypoints = {runtime.Find("B")->ref(), runtime.Find("B")->ref()};
  f.loop = true;
  f.Restart();
  // Both legs now have zero length, so no distance is ever used up by going round, and one frame
  // still has to return.
  runtime.Frame();
  EXPECT_EQ(goat.transform().position(), Vec3(10, 0, 10));
}

TEST_F(AnimationTest, WaypointFollowerTurnsFromOneLookAtToTheNextAlongEachLeg) {
  // A camera dollies 20 m along +x from a subject ahead (+z) to one on its right (+x).
  LoadBuilt("S", [] {
    auto at = [](const char* name, Vec3 pos) {
      auto o = GameObject::Create(name);
      o->transform().SetPosition(pos);
      return o->ref();
    };
    auto cam = GameObject::Create("Cam");
    auto& f = cam->AddComponent<WaypointFollower>();
    f.waypoints = {at("K0", {0, 0, 0}), at("K1", {20, 0, 0})};
    f.lookAt = {at("Ahead", {0, 0, 50}), at("Right", {70, 0, 0})};
    f.speed = 10;
    // Travel is along +x, so facing the travel direction would give a yaw of 90 from the start
    // instead of turning from 0.
    f.faceTravelDirection = false;
  });
  GameObject& cam = *runtime.Find("Cam");
  const double t0 = runtime.time().time;
  const struct {
    double at, x, yaw;  // s after the start, m along the leg, degrees (0 = +z, 90 = +x)
  } cases[] = {
      {0.02, 0.2, 0.6},  // starts on the first subject
      {1, 10, 45},       // half way: looks at (35, 0, 25), between the two
      {2.5, 20, 90},     // arrived: on the second subject, and stays there
  };
  for (const auto& c : cases) {
    RunUntilTime(t0 + c.at);
    // 0.2 m is the distance covered in 0.02 s at 10 m/s, which leaves room for the frame on which
    // RunUntilTime stops.
    EXPECT_NEAR(cam.transform().position().x, c.x, 0.2) << c.at << " s";
    EXPECT_NEAR(cam.transform().eulerAngles().y, c.yaw, 1) << c.at << " s";
  }
  EXPECT_TRUE(cam.GetComponent<WaypointFollower>()->finished());
}

TEST_F(AnimationTest, TimelinePlaysFromItsStartWheneverItsObjectBecomesActive) {
  LoadBuilt("S", [] {
    auto t = GameObject::Create("Timeline");
    t->AddComponent<PlayableDirector>().duration = 2;
    // Inactive from the start, so that activation is what sets the timeline going. It is also why
    // the lookup below uses FindAny.
    t->SetActive(false);
  });
  GameObject& obj = *runtime.FindAny("Timeline");
  auto& d = *obj.GetComponent<PlayableDirector>();
  obj.SetActive(true);
  EXPECT_TRUE(d.isPlaying());
  EXPECT_EQ(d.time(), 0);
  const double t0 = runtime.time().time;
  RunUntilTime(t0 + 1.5);
  EXPECT_NEAR(d.time(), 1.5, 1e-6);
  // Switched off and on with no frame between: the restart has to come from the activation itself,
  // not from a later update.
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_EQ(d.time(), 0) << "reactivation starts over";
  // 3 s go well past the 2 s duration, so the time must be held at the end and not keep counting.
  RunUntilTime(runtime.time().time + 3);
  EXPECT_DOUBLE_EQ(d.time(), 2) << "holds the last frame";
  EXPECT_TRUE(d.reachedEnd());
}

TEST_F(AnimationTest, AnimatorBooleansAndLegacyClipsByName) {
  LoadBuilt("S", [] {
    auto gate = GameObject::Create("Gate");
    gate->AddComponent<Animator>().parameters = {"Open", "Close"};
    auto bird = GameObject::Create("Sparrow");
    auto& a = bird->AddComponent<Animation>();
    a.playAutomatically = false;
    // Name, length in seconds, and whether the clip loops. "fly" lasts 0.5 s and does not loop, so
    // it is over at the 0.6 s checked below.
    a.clips = {{"idle", 1, true}, {"fly", 0.5, false}};
  });
  auto& an = *runtime.Find("Gate")->GetComponent<Animator>();
  an.SetBool("Open", true);
  an.SetBool("Close", false);
  EXPECT_TRUE(an.GetBool("Open"));
  EXPECT_FALSE(an.GetBool("Close"));
  // A misspelt name is logged and not created as a new parameter, so reading it back still gives
  // false.
  an.SetBool("Opne", true);
  EXPECT_FALSE(an.GetBool("Opne"));
  EXPECT_TRUE(Log::Contains("[Animator] 'Gate' has no parameter 'Opne'"));

  auto& anim = *runtime.Find("Sparrow")->GetComponent<Animation>();
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_TRUE(anim.Play("fly"));
  EXPECT_TRUE(anim.IsPlaying("fly"));
  RunUntilTime(runtime.time().time + 0.6);
  EXPECT_FALSE(anim.isPlaying()) << "a clip without loop ends";
  EXPECT_FALSE(anim.Play("swim"));
  EXPECT_TRUE(Log::Contains("[Animation] 'Sparrow' has no clip 'swim'"));
}

}  // namespace
}  // namespace truck
