// The city mission script on the shipped city scene: the trigger dispatch with its gates and
// checkpoints, the pick-ups coupling through the kit's joint, the payment, the stops, the
// failure, the fifth level's skipped cutscene, traffic giving way, and the guard. Triggers are
// entered by handing the script the trigger object, as the physics contact does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ProgressKeys.h"
#include "level/CitySceneSlots.h"
#include "level/PlayFixture.h"
#include "missions/TruckPlayer.h"
#include "platform/Physics.h"
#include "platform/PrefsStore.h"
#include "platform/VehicleKit.h"

namespace truck {
namespace {

using testing::PlayMode;
using testing::PlayTest;
using namespace cityscene;

constexpr double kIntroEnd = 30;  // s: every city intro has handed over by then

class CityMissionsTest : public PlayTest {
 protected:
  ::testing::AssertionResult StartLevel(int level) {
    ::testing::AssertionResult loaded = Start(PlayMode::City, level);
    if (loaded) started = runtime.time().time;
    return loaded;
  }
  TruckPlayer& Missions() { return *TruckPlayer::instance; }
  GameObject& Truck() { return *city().Players[GarageManager::currentTruckIndex]; }
  Rigidbody& TruckBody() { return *Truck().GetComponent<Rigidbody>(); }
  VehicleController& Kit() { return *Truck().GetComponent<VehicleController>(); }
  // The first object of the scene with `tag`, active or not.
  GameObject& Tagged(const std::string& tag) {
    GameObject* found = nullptr;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (!found && o.tag() == tag) found = &o;
      for (const auto& c : o.children()) walk(*c);
    };
    for (const auto& r : runtime.roots()) walk(*r);
    if (!found) throw std::runtime_error("no object tagged " + tag);
    return *found;
  }
  void Enter(GameObject& trigger) { Missions().OnTriggerEnter(trigger); }
  void Enter(const std::string& tag) { Enter(Tagged(tag)); }
  void Exit(GameObject& trigger) { Missions().OnTriggerExit(trigger); }
  bool Open(int gate) { return city().Animations[gate]->GetBool("Open"); }
  bool Closed(int gate) { return city().Animations[gate]->GetBool("Close"); }
  // Drives to the start-engine button of the intro and presses it.
  void StartDriving() {
    RunTo(kIntroEnd);
    ASSERT_TRUE(city().Startengine->activeSelf());
    ASSERT_TRUE(city().Startengine->GetComponent<Button>()->Press());
  }
};

// Every gate tag opens its animators on each entry and closes them on each exit; a checkpoint
// entered twice ends the same and is remembered; "L5Dest" and other tags do nothing.
TEST_F(CityMissionsTest, GatesOpenOnEveryEntryAndCloseOnEveryExitCheckpointsRecordTheLast) {
  ASSERT_TRUE(StartLevel(0));
  const struct {
    const char* tag;
    std::vector<int> gates;
  } rows[] = {{"L1Gate", {kL1GateWest, kL1GateEast}},
              {"L2Gate", {kL2Gate}},
              {"L1Dest", {kL1DestGate}},
              {"L2Dest", {kL2DestGateWest, kL2DestGateEast}},
              {"L3Gate", {kL3Gate}},
              {"L4Gate", {kL4Gate}},
              {"L5Gate", {kL5Gate}},
              {"L3Dest", {kL3DestGate}},
              {"L4Dest", {kL4DestGateNorth, kL4DestGateSouth}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    GameObject& trigger = Tagged(row.tag);
    for (int round = 0; round < 2; ++round) {
      Enter(trigger);
      for (int g : row.gates) EXPECT_TRUE(Open(g) && !Closed(g)) << "gate " << g;
      Exit(trigger);
      for (int g : row.gates) EXPECT_TRUE(!Open(g) && Closed(g)) << "gate " << g;
    }
    EXPECT_TRUE(trigger.activeSelf());
  }

  auto before = [&] {
    std::vector<int> changes;
    for (const auto& a : city().Animations) changes.push_back(a ? a->changes() : -1);
    return changes;
  };
  const std::vector<int> changes = before();
  for (const char* other : {"L5Dest", "NoSuchTag", ""}) {
    auto o = GameObject::Create("Stray");
    o->SetTag(other);
    Enter(*o);
    Exit(*o);
  }
  EXPECT_EQ(before(), changes);

  GameObject& first = city().Checkpoints[kL1Checkpoints]->GetChild(0);
  GameObject& second = city().Checkpoints[kL1Checkpoints]->GetChild(1);
  for (GameObject* cp : {&first, &first, &second}) {
    Enter(*cp);
    EXPECT_FALSE(cp->GetChild(playscene::kCheckpointRing).activeSelf());
    EXPECT_TRUE(cp->GetChild(playscene::kCheckpointPassed).activeSelf());
    EXPECT_TRUE(cp->activeSelf());
    EXPECT_EQ(Missions().CheckPoint.get(), cp);
  }
  EXPECT_FALSE(Log::Contains("rror"));
}

// The second level from its pick-up to the wash: the truck jumps to its coupling pose in the
// contact's frame with interpolation off, the kit's joint couples the trailer, interpolation
// comes back at the release; the delivery drops the trailer, pays before the wash, and leaving
// the level during the wash keeps the payment.
TEST_F(CityMissionsTest, SecondLevelCouplesAtThePickUpDropsAtTheDeliveryAndPaysBeforeTheWash) {
  ASSERT_TRUE(StartLevel(1));
  StartDriving();
  GamePlay& g = city();
  GameObject& trailer = *g.Trailers[kL2Trailer];
  Enter("L2Trailer");
  EXPECT_EQ(Truck().transform().position(), g.AttachmentPosition[kL2CouplingPose]->transform().position());
  EXPECT_EQ(trailer.transform().position(), g.TrailerPosition[kL2TrailerPose]->transform().position());
  EXPECT_EQ(TruckBody().interpolation, RigidbodyInterpolation::None);
  EXPECT_FLOAT_EQ(TruckBody().drag, 8);
  EXPECT_FLOAT_EQ(Kit().engineTorque, 400);
  EXPECT_FALSE(g.Arrows[kL2TrailerArrow]->activeSelf());

  Run(2.1);
  EXPECT_FALSE(trailer.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_EQ(TruckBody().interpolation, RigidbodyInterpolation::Interpolate);
  EXPECT_FLOAT_EQ(TruckBody().drag, 0);
  EXPECT_TRUE(g.Arrows[kL2DeliveryArrow]->activeSelf());
  ASSERT_TRUE(Kit().HasTrailer());
  EXPECT_EQ(Kit().attachedTrailer.get(), trailer.GetComponent<VehicleTrailer>());

  EXPECT_FALSE(PrefsStore::HasKey(keys::CityLevel(1)));
  Enter("DestinationL2");
  EXPECT_FLOAT_EQ(Kit().engineTorque, 120);
  EXPECT_FALSE(Kit().engineRunning);
  Run(4.6);
  EXPECT_FALSE(Kit().HasTrailer());
  EXPECT_FALSE(trailer.GetComponent<VehicleTrailer>()->IsAttached());
  EXPECT_LT(Distance(trailer.transform().position(), g.DestPositions[kL2DropTrailerPose]->transform().position()), 0.5f);
  EXPECT_EQ(Missions().TruckCleantexture->sharedMaterial(), Missions().TruckDustyMat);
  // The whole painted cab turns dusty, not one of its panels.
  for (const char* panel : {"CabSideL", "CabSideR", "CabBack", "Roof", "PillarL"}) {
    const GameObject* part = Missions().gameObject().FindChild(panel);
    ASSERT_NE(part, nullptr) << panel;
    EXPECT_EQ(part->GetComponent<MeshRenderer>()->sharedMaterial(), Missions().TruckDustyMat) << panel;
  }
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(1), 0), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), 500);
  EXPECT_TRUE(g.Startengine->activeSelf());
  EXPECT_TRUE(g.Arrows[kWashBayArrow]->activeSelf());
  EXPECT_FALSE(g.LevelCompletePanel->activeSelf());

  Enter("Workshopwash");
  Run(3.1);
  EXPECT_TRUE(g.Buttons[kWashButton]->activeSelf() && g.Buttons[kRinseButton]->activeSelf());
  EXPECT_LT(Distance(Truck().transform().position(), g.DestPositions[kWashBayPose]->transform().position()), 0.5f);
  Call("home");
  Run(8);
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(1), 0), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), 500);
}

// Whichever truck is driven turns dusty at the second level's drop, and the wash gives it back its
// own paint (the wash's own reference is truck 0's cab).
TEST_F(CityMissionsTest, TheDrivenTruckIsWashedBackToItsOwnPaint) {
  GarageManager::currentTruckIndex = 1;
  ASSERT_TRUE(StartLevel(1));
  StartDriving();
  GamePlay& g = city();
  ASSERT_EQ(&Missions().gameObject(), &Truck());
  const auto paint = Missions().TruckCleantexture->sharedMaterial();
  Enter("L2Trailer");
  Run(2.1);
  Enter("DestinationL2");
  Run(4.6);
  MeshRenderer& side = *Truck().FindChild("CabSideL")->GetComponent<MeshRenderer>();
  ASSERT_EQ(side.sharedMaterial(), Missions().TruckDustyMat);
  Enter("Workshopwash");
  Run(3.1);
  ASSERT_TRUE(g.Buttons[kWashButton]->GetComponent<Button>()->Press());
  Run(2.1);
  EXPECT_EQ(Missions().TruckCleantexture->sharedMaterial(), paint);
  EXPECT_EQ(side.sharedMaterial(), paint);
  GarageManager::currentTruckIndex = 0;
}

// The first level's delivery: 24.5 s from the trigger to the panel, the keys written, both coin
// texts showing the new total (not the 500 earned), with and without a balance before.
TEST_F(CityMissionsTest, FirstLevelDeliveryPaysAndShowsThePayAndTheNewTotal) {
  const struct {
    int before;  // -1: no stored balance
    int total;
  } rows[] = {{-1, 500}, {700, 1200}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.before);
    if (row.before >= 0) PrefsStore::SetInt(keys::TotalCash, row.before);
    else ASSERT_FALSE(PrefsStore::HasKey(keys::TotalCash));
    ASSERT_TRUE(StartLevel(0));
    StartDriving();
    Enter("DestinationL1");
    EXPECT_TRUE(Kit().engineRunning);
    Run(24.4);
    EXPECT_FALSE(city().LevelCompletePanel->activeSelf());
    EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(0), 0), 1);
    Run(0.2);
    EXPECT_TRUE(city().LevelCompletePanel->activeSelf());
    EXPECT_EQ(PrefsStore::GetInt(keys::LevelCash, 0), 500);
    EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), row.total);
    EXPECT_EQ(Missions().TotalScore->text, std::to_string(row.total));
    EXPECT_EQ(Missions().LevelScore->text, "500") << "the reward line shows what the level paid";
  }
}

// The third level's stops: the breakdown leaves the engine note at 0.5 to 1 and the driving to
// the player, the workshop brings it back to 0.75 to 1.75 and waits for the engine.
TEST_F(CityMissionsTest, BreakdownAndWorkshopSetTheEnginePitchRanges) {
  ASSERT_TRUE(StartLevel(2));
  StartDriving();
  GamePlay& g = city();
  Enter("Damage");
  Run(5);
  EXPECT_TRUE(g.Controls->activeSelf());  // the player still steers while the engine dies
  Run(15);
  EXPECT_FLOAT_EQ(Kit().minEngineSoundPitch, 0.5f);
  EXPECT_FLOAT_EQ(Kit().maxEngineSoundPitch, 1);
  EXPECT_TRUE(g.Smoke[GarageManager::currentTruckIndex]->activeSelf());
  EXPECT_TRUE(g.Arrows[kWorkshopArrow]->activeSelf());
  EXPECT_TRUE(g.Controls->activeSelf());

  Enter("Workshop");
  Run(34.1);
  EXPECT_FLOAT_EQ(Kit().minEngineSoundPitch, 0.75f);
  EXPECT_FLOAT_EQ(Kit().maxEngineSoundPitch, 1.75f);
  EXPECT_FALSE(g.Smoke[GarageManager::currentTruckIndex]->activeSelf());
  EXPECT_LT(Distance(Truck().transform().position(), g.LevelPosition[kWorkshopTruckPose]->transform().position()), 0.5f);
  EXPECT_TRUE(g.Startengine->activeSelf());
  EXPECT_TRUE(g.Arrows[kL3DeliveryArrow]->activeSelf());
}

// Two "fail" entries 3 s apart run two failure sequences: each asks for its own level-failed
// advert break, and the trigger stays on.
TEST_F(CityMissionsTest, TwoFailEntriesWithinSixSecondsRunTwoFailureSequences) {
  ASSERT_TRUE(StartLevel(0));
  RunTo(kIntroEnd);
  auto fail = GameObject::Create("FailVolume");
  fail->SetTag("fail");
  LoadInterstitial();
  Enter(*fail);
  Run(3);
  Enter(*fail);
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_TRUE(city().LoadingPanel->activeSelf());
  Run(1.2);
  EXPECT_TRUE(AdvertUp());
  CloseAdvert();
  LoadInterstitial();
  Run(1.6);
  EXPECT_TRUE(AdvertUp());
  CloseAdvert();
  Run(2.5);
  EXPECT_TRUE(city().levelFail->activeSelf());
  EXPECT_TRUE(fail->activeSelf());
}

// The fifth level's cutscene skipped: its own last step never runs (the skip has set it).
TEST_F(CityMissionsTest, ASkippedFifthLevelCutsceneNeverReachesItsOwnLastStep) {
  ASSERT_TRUE(StartLevel(4));
  StartDriving();
  GamePlay& g = city();
  Enter(*g.l5CutSceneTrigger);
  Run(3);
  ASSERT_TRUE(g.Timelines[kL5CutsceneTimeline]->activeSelf());
  g.Skip();
  EXPECT_TRUE(g.Arrows[kL5TrailerArrow]->activeSelf());
  EXPECT_TRUE(g.Trailers[kL5Trailer]->activeSelf());
  // What the last step would set again stays as the player leaves it.
  g.Arrows[kL5TrailerArrow]->SetActive(false);
  g.Controls->SetActive(false);
  Run(65);
  EXPECT_FALSE(g.Arrows[kL5TrailerArrow]->activeSelf());
  EXPECT_FALSE(g.Controls->activeSelf());
}

// A traffic car stops for the truck and for its trailer, and moves on at the first exit even
// while the other is still inside; anything else leaves it alone.
TEST_F(CityMissionsTest, TrafficGivesWayToTheTruckAndItsTrailerUntilTheFirstExit) {
  ASSERT_TRUE(StartLevel(1));
  GameObject& traffic = *city().Traffic[kL2Traffic];
  GameObject& car = traffic.GetChild(traffic.childCount() - 1);
  TrafficStop* stop = car.GetComponent<TrafficStop>();
  ASSERT_NE(stop, nullptr);
  Rigidbody& body = *car.GetComponent<Rigidbody>();
  GameObject& trailer = *city().Trailers[kL2Trailer];
  auto stray = GameObject::Create("Lamp");
  stop->OnTriggerEnter(*stray);
  EXPECT_FLOAT_EQ(body.drag, 0.01f);
  stop->OnTriggerEnter(Truck());
  EXPECT_FLOAT_EQ(body.drag, 20);
  stop->OnTriggerEnter(trailer);
  EXPECT_FLOAT_EQ(body.drag, 20);
  stop->OnTriggerExit(Truck());
  EXPECT_FLOAT_EQ(body.drag, 0.01f);
  stop->OnTriggerExit(*stray);
  stop->OnTriggerEnter(Truck());
  stop->OnTriggerExit(trailer);
  EXPECT_FLOAT_EQ(body.drag, 0.01f);
}

// The guard: a dispatch that meets a missing array entry stops there silently; what it did
// before stays, so the next leg's arrow shows and the level goes on.
TEST_F(CityMissionsTest, AMissingArrayEntryIsSwallowedAndTheNextArrowStillShows) {
  ASSERT_TRUE(StartLevel(2));
  StartDriving();
  GamePlay& g = city();
  g.Traffic[kL3BreakdownTraffic] = Ref<GameObject>();
  Log::ClearCapture();
  Enter("L3Trailer");
  EXPECT_FALSE(Tagged("L3Trailer").activeSelf());
  EXPECT_FALSE(g.Arrows[kL3TrailerArrow]->activeSelf());
  EXPECT_TRUE(g.Arrows[kWorkshopArrow]->activeSelf());
  EXPECT_FLOAT_EQ(TruckBody().drag, 0);  // stopped before the brake hold: the truck drives on
  g.Animations.resize(kL1GateWest + 1);  // the second of the pair is missing
  Enter("L1Gate");
  EXPECT_TRUE(Open(kL1GateWest));
  Exit(Tagged("L1Gate"));
  EXPECT_TRUE(Closed(kL1GateWest));
  for (const LogLine& line : Log::Captured()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  Run(1);
  EXPECT_TRUE(Kit().engineRunning);
}

}  // namespace
}  // namespace truck
