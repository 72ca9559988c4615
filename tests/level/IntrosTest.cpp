// The intro cutscenes in the shipped play scenes, and their skipping: every intro plays in front
// of its moving camera, cuts to black and hands the truck over; the skips jump to that state.
#include <gtest/gtest.h>

#include <string>

#include "PlayFixture.h"
#include "level/CitySceneSlots.h"
#include "level/OffroadSceneSlots.h"
#include "missions/TruckPlayer.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/VehicleKit.h"

namespace truck {
namespace {

using testing::PlayMode;
using testing::PlayTest;
using A = AdsRemoteCheck;

using playscene::kBlack;
using playscene::kControls;
using playscene::kCutscenepanel;
using playscene::kNoInternet;
using playscene::kSkipAd;
using playscene::kSkipWait;
using playscene::kStartengine;
namespace cs = cityscene;
namespace os = offroadscene;
constexpr double kEarly = 0.1;          // s either side of a step
constexpr float kMinCameraTravel = 1;   // m a cutscene camera moves before the cut
constexpr float kPoseTolerance = 0.5f;  // m a posed body may settle in the frames after

// The camera the window shows: the last active full-screen camera in draw order.
const Camera* ShownCamera() {
  const Camera* shown = nullptr;
  for (const Camera* c : Camera::allCameras())
    if (!c->targetTexture && c->viewportWidth >= 1 && c->viewportHeight >= 1) shown = c;
  return shown;
}

Sequence Forever() { co_await Wait(1e6); }

class IntrosTest : public PlayTest {
 protected:
  GameObject& Entry(const char* field, int i) {
    auto& c = mode_ == PlayMode::City ? city().Timelines : offroad().Timelines;
    if (std::string(field) == "Timelines") return *c[i];
    if (std::string(field) == "Arrows")
      return mode_ == PlayMode::City ? *city().Arrows[i] : *offroad().Arrows[i];
    return *city().LevelCamera[i];
  }
  // The cutscene camera: the city's own array entry, offroad the camera under the timeline.
  Camera& CutsceneCamera(int timeline, int camera) {
    if (mode_ == PlayMode::City) return *Entry("LevelCamera", camera).GetComponent<Camera>();
    return *Entry("Timelines", timeline).GetComponentInChildren<Camera>(true);
  }
  AudioListener& TruckListener() {
    const int t = GarageManager::currentTruckIndex;
    return mode_ == PlayMode::City ? *city().TAudiolistener[t] : *offroad().TAudiolistener[t];
  }
  GameObject& Truck() {
    const int t = GarageManager::currentTruckIndex;
    return mode_ == PlayMode::City ? *city().Players[t] : *offroad().Players[t];
  }
  void ExpectAt(const GameObject& a, const GameObject& b, const char* what) {
    EXPECT_LT(Distance(a.transform().position(), b.transform().position()), kPoseTolerance) << what;
  }
};

// Every intro: its timeline and camera on, the camera travelling and shown, the black cut, then
// the vehicle camera, the first route arrow and the start-engine button. The first levels show
// their skip buttons on the way.
TEST_F(IntrosTest, EveryIntroPlaysItsCutsceneCutsToBlackAndHandsTheTruckOver) {
  struct Row {
    PlayMode mode;
    int level;
    double black;  // s from the start to the cut
    double total;  // s to the hand-over
    int timeline, camera, arrow;  // camera -1: offroad, the camera under the timeline
  };
  const Row rows[] = {
      {PlayMode::City, 0, 18, 20, cs::kL1IntroTimeline, cs::kL1IntroCamera, cs::kL1TrailerArrow},
      {PlayMode::City, 1, 11.3, 13.3, cs::kL2IntroTimeline, cs::kL2IntroCamera, cs::kL2TrailerArrow},
      {PlayMode::City, 2, 9.5, 11.5, cs::kL3IntroTimeline, cs::kL3IntroCamera, cs::kL3TrailerArrow},
      {PlayMode::City, 3, 12, 14, cs::kL4IntroTimeline, cs::kL4IntroCamera, cs::kL4TrailerArrow},
      {PlayMode::City, 4, 7.5, 9.5, cs::kL5IntroTimeline, cs::kL5IntroCamera, cs::kL5TrailerArrow},
      {PlayMode::Offroad, 0, 58, 60, os::kL1IntroTimeline, -1, os::kL1DeliveryArrow},
      {PlayMode::Offroad, 1, 15, 17, os::kL2IntroTimeline, -1, os::kL2TrailerArrow},
      {PlayMode::Offroad, 2, 11.5, 13.5, os::kL3IntroTimeline, -1, os::kL3DeliveryArrow},
      {PlayMode::Offroad, 3, 11.55, 13.55, os::kL4IntroTimeline, -1, os::kL4TrailerArrow},
      {PlayMode::Offroad, 4, 8.5, 10.5, os::kL5IntroTimeline, -1, os::kL5TrailerArrow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(SceneOf(r.mode)) + " level " + std::to_string(r.level));
    ASSERT_TRUE(Start(r.mode, r.level, false));
    const bool fixedTruck = r.mode == PlayMode::Offroad && r.level == 2;
    Camera& cam = CutsceneCamera(r.timeline, r.camera);
    EXPECT_TRUE(Entry("Timelines", r.timeline).activeInHierarchy());
    ASSERT_TRUE(cam.IsActiveAndEnabled());
    EXPECT_EQ(ShownCamera(), &cam);
    const Vec3 from = cam.transform().position();
    if (r.level == 0) {  // the skip buttons from 5 s (city) or 8 s (offroad) until the hand-over
      const double shown = r.mode == PlayMode::City ? 5 : 8;
      RunTo(shown - kEarly);
      EXPECT_FALSE(Active(kSkipAd));
      RunTo(shown + kEarly);
      EXPECT_TRUE(Active(kSkipAd));
      EXPECT_TRUE(Active(kSkipWait));
    }

    RunTo(r.black - kEarly);
    EXPECT_GT(Distance(cam.transform().position(), from), kMinCameraTravel) << "the camera moves";
    EXPECT_FALSE(Active(kBlack));
    Run(2 * kEarly);
    EXPECT_TRUE(Active(kBlack));
    Run(r.total - r.black - 2 * kEarly);
    EXPECT_FALSE(Active(kStartengine));
    if (fixedTruck) {
      EXPECT_FALSE(offroad().TruckPlayer2->GetComponent<VehicleController>()->enabled());
    }
    Run(2 * kEarly);

    EXPECT_TRUE(Active(kStartengine));
    EXPECT_FALSE(Active(kBlack));
    EXPECT_FALSE(Active(kSkipAd));
    EXPECT_FALSE(Active(kSkipWait));
    EXPECT_FALSE(Entry("Timelines", r.timeline).activeInHierarchy());
    EXPECT_FALSE(cam.IsActiveAndEnabled());
    EXPECT_NE(ShownCamera(), &cam);
    EXPECT_TRUE(Entry("Arrows", r.arrow).activeInHierarchy());
    if (fixedTruck) {
      EXPECT_TRUE(offroad().TruckPlayer2->GetComponent<VehicleController>()->enabled());
      EXPECT_TRUE(offroad().T2Audiolistener->enabled());
    } else {
      EXPECT_TRUE(TruckListener().enabled());
    }
  }
}

// The city's first-level skip performs the pick-up too: the trailer coupled behind the truck at
// the yard, the next arrow on, and the engine left for the player to start. The intro is over.
TEST_F(IntrosTest, SkippingTheFirstCityLevelLeavesTheTruckCoupledWithTheStartEngineButton) {
  ASSERT_TRUE(Start(PlayMode::City, 0, false));
  Run(6);
  ASSERT_TRUE(Tap(kSkipWait));
  EXPECT_FALSE(Interactable(kSkipWait));
  Run(2 + kEarly);
  GamePlay& g = city();
  EXPECT_TRUE(Active(kStartengine));
  EXPECT_FALSE(Active(kControls));
  EXPECT_FALSE(Active(kSkipAd));
  EXPECT_FALSE(Active(kCutscenepanel));
  EXPECT_FALSE(g.LevelCamera[cs::kL1IntroCamera]->activeInHierarchy());
  EXPECT_TRUE(g.RigCamera->activeInHierarchy());
  EXPECT_FALSE(g.Arrows[cs::kL1TrailerArrow]->activeSelf());
  EXPECT_TRUE(g.Arrows[cs::kL1DeliveryArrow]->activeSelf());
  EXPECT_TRUE(g.Checkpoints[cs::kL1Checkpoints]->activeSelf());
  EXPECT_FALSE(g.l1Trigger->activeSelf());
  EXPECT_TRUE(g.Animations[cs::kL1YardDoor]->GetBool("Close"));
  ExpectAt(*g.Trailers[cs::kL1Trailer], *g.TrailerPosition[cs::kL1TrailerPose], "trailer at its coupling pose");
  ExpectAt(Truck(), *g.AttachmentPosition[cs::kL1CouplingPose], "truck at its coupling pose");
  EXPECT_FALSE(g.Trailers[cs::kL1Trailer]->GetComponent<Rigidbody>()->isKinematic);
  const VehicleController& kit = *Truck().GetComponent<VehicleController>();
  EXPECT_FLOAT_EQ(kit.engineTorque, 400);
  EXPECT_FLOAT_EQ(kit.highspeedsteerAngle, 45);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_TRUE(g.GameSounds[cs::kDrivingSound]->isPlaying());

  Run(20);  // past the intro's own cut: it was stopped
  EXPECT_FALSE(Active(kBlack));
  EXPECT_TRUE(Active(kStartengine));
}

// Pressing the advert skip disables both buttons, so a wait skip pressed meanwhile never runs a
// second skip; 3 s later the skip advert of the level's switch shows and the level skips.
TEST_F(IntrosTest, TheAdvertSkipDisablesTheWaitSkipAndShowsTheLevelsSkipAdvert) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0));
    LoadInterstitial();
    RunTo((mode == PlayMode::City ? 5 : 8) + kEarly);
    ASSERT_TRUE(Tap(kSkipAd));
    EXPECT_FALSE(Interactable(kSkipAd));
    EXPECT_FALSE(Tap(kSkipWait)) << "the wait skip is already disabled";
    Run(3 - kEarly);
    EXPECT_FALSE(Active(kStartengine));
    Run(2 * kEarly);
    EXPECT_TRUE(AdvertUp());
    EXPECT_TRUE(Active(kStartengine));
    EXPECT_FALSE(Active(kSkipAd));
    EXPECT_FALSE(Active(kNoInternet));
    if (AdvertUp()) CloseAdvert();
  }
}

// Without any connection the advert skip does not skip: the no-internet panel opens and both
// buttons work again; the wait skip needs no connection.
TEST_F(IntrosTest, TheAdvertSkipOfflineShowsTheNoInternetPanelAndReenablesBothButtons) {
  for (PlayMode mode : {PlayMode::City, PlayMode::Offroad}) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0));
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    RunTo((mode == PlayMode::City ? 5 : 8) + kEarly);
    ASSERT_TRUE(Tap(kSkipAd));
    Run(3 + kEarly);
    EXPECT_FALSE(AdvertUp());
    EXPECT_TRUE(Active(kNoInternet));
    EXPECT_TRUE(Interactable(kSkipAd));
    EXPECT_TRUE(Interactable(kSkipWait));
    EXPECT_FALSE(Active(kStartengine)) << "not skipped";
    EXPECT_TRUE(Active(kSkipAd));
    ASSERT_TRUE(Tap(kSkipWait));
    Run(2 + kEarly);
    EXPECT_TRUE(Active(kStartengine));
  }
}

// The fifth city level's mid-level cutscene: the skip asks the level-5 skip switch and stops the
// mission script's sequences (its cutscene among them); the truck drives on with its trailer.
TEST_F(IntrosTest, TheFifthCityLevelsSkipAsksTheLevelFiveSwitchAndStopsTheMissionsSequences) {
  for (bool level5Switch : {true, false}) {
    SCOPED_TRACE(level5Switch);
    A::interstitial_skip_level_5 = level5Switch;
    A::interstitial_skip_level_1 = !level5Switch;
    ASSERT_TRUE(Start(PlayMode::City, 4));
    Run(10);  // past the intro
    LoadInterstitial();
    ASSERT_TRUE(TruckPlayer::instance);
    const SequenceHandle cutscene = TruckPlayer::instance->StartSequence(Forever());
    GamePlay& g = city();
    g.skipBTNAd->SetActive(true);
    g.SkipinFewSeconds->SetActive(true);
    ASSERT_TRUE(Tap(kSkipAd));
    Run(3 + kEarly);
    EXPECT_EQ(AdvertUp(), level5Switch);
    if (AdvertUp()) CloseAdvert();
    EXPECT_FALSE(TruckPlayer::instance->IsRunning(cutscene));
    EXPECT_FALSE(Active(kSkipAd));
    EXPECT_FALSE(g.l5CutSceneTrigger->activeSelf());
    EXPECT_TRUE(g.Trailers[cs::kL5Trailer]->activeSelf());
    EXPECT_TRUE(g.Arrows[cs::kL5TrailerArrow]->activeSelf());
    EXPECT_TRUE(Active(kControls));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(g.l5[i]->activeSelf()) << i;
  }
}

// Skip is for the first level (and the city's fifth); elsewhere it changes nothing. skippi shows
// its advert without a switch, and without a facade it does nothing at all.
TEST_F(IntrosTest, SkipElsewhereAndSkippiWithoutAFacadeDoNothing) {
  struct Case {
    PlayMode mode;
    int level;
    const char* op;
    int timeline;  // the intro's
  } cases[] = {{PlayMode::City, 2, "Skip", cs::kL3IntroTimeline},
               {PlayMode::Offroad, 1, "Skip", os::kL2IntroTimeline},
               {PlayMode::Offroad, 0, "skippi", os::kL1IntroTimeline}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SceneOf(c.mode)) + " level " + std::to_string(c.level) + " " + c.op);
    ASSERT_TRUE(Start(c.mode, c.level, false));
    Run(1);
    Call(c.op);
    Run(kEarly);
    EXPECT_FALSE(Active(kStartengine));
    EXPECT_TRUE(Entry("Timelines", c.timeline).activeSelf()) << "the intro runs on";
  }
}

// The offroad first-level skip: truck and trailer at their start, the first leg's arrow and
// checkpoints on, the gentle torque of the first track, the engine for the player to start.
TEST_F(IntrosTest, SkippingTheFirstOffroadLevelPosesTheTruckAndHandsItOver) {
  ASSERT_TRUE(Start(PlayMode::Offroad, 0, false));
  Run(9);
  Call("Skip");
  OffroadGameplay& o = offroad();
  EXPECT_TRUE(Active(kStartengine));
  EXPECT_FALSE(Active(kSkipAd));
  EXPECT_FALSE(o.Timelines[os::kL1IntroTimeline]->activeSelf());
  EXPECT_TRUE(o.Arrows[os::kL1DeliveryArrow]->activeSelf());
  EXPECT_TRUE(o.Checkpoints[os::kL1Checkpoints]->activeSelf());
  EXPECT_TRUE(o.Items[os::kL1Load]->activeSelf());
  EXPECT_TRUE(o.Traffic[os::kL1Traffic]->activeSelf());
  ExpectAt(Truck(), *o.LevelPosition[os::kL1StartPose], "truck at its start");
  EXPECT_FLOAT_EQ(Truck().GetComponent<VehicleController>()->engineTorque, 280);
  Run(60);
  EXPECT_FALSE(Active(kBlack)) << "the intro was stopped";
}

}  // namespace
}  // namespace truck
