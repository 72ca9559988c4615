// The offroad mission script in the shipped scene: torque zones, animal triggers, gates and
// checkpoints, the pick-ups, the second level's cutscene, the deliveries with their payment, the
// failure, and the contacts it ignores or survives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffroadMissionFixture.h"
#include "core/ProgressKeys.h"
#include "level/OffroadSceneSlots.h"
#include "missions/OffroadAnimals.h"
#include "platform/Audio.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {

using testing::OffroadMissionTest;
using namespace offroadscene;

constexpr double kJustBefore = 0.1;  // s before a sequence's step
constexpr double kJustAfter = 0.1;   // s after it


// The climbs between each up zone and the next down zone; each zone goes off when it fires.
TEST_F(OffroadMissionTest, TorqueZonesRaiseAndLowerTheTorqueInDrivingOrderEachOnce) {
  ASSERT_TRUE(Level(0));
  EXPECT_FLOAT_EQ(Kit().engineTorque, 280);
  const struct {
    const char* zone;
    float torque;
  } order[] = {{"FootA", 400}, {"ApexH1", 280}, {"FootB", 400},
               {"ApexH2", 280}, {"FootC", 400}, {"Top", 280}};
  for (const auto& step : order) {
    SCOPED_TRACE(step.zone);
    const std::string path = L1TorqueZones() + "/" + step.zone;
    Enter(path);
    EXPECT_FLOAT_EQ(Kit().engineTorque, step.torque);
    EXPECT_FALSE(Active(path));
    Run(1);  // the torque holds until the next zone
    EXPECT_FLOAT_EQ(Kit().engineTorque, step.torque);
  }
  // Every zone has fired and gone: none is left for a second contact.
  EXPECT_EQ(Obj(L1TorqueZones()).childCount(), 6);
  for (const auto& zone : Obj(L1TorqueZones()).children()) EXPECT_FALSE(zone->activeSelf());
}

// Every kind of animal trigger plays its own sound and fires once; the herd and the flocks
// stand still until their trigger and then move off along their paths.
TEST_F(OffroadMissionTest, AnimalTriggersPlayTheirSoundAndSetTheirHerdMovingOnce) {
  ASSERT_TRUE(Level(0));
  GameObject& goat = *offroad().Goats[0];
  GameObject& sparrow = *offroad().Sparrow[0];
  const Vec3 goatAt = goat.transform().position(), sparrowAt = sparrow.transform().position();
  Run(3);
  EXPECT_FALSE(Follower(goat).enabled());
  EXPECT_FALSE(Follower(sparrow).enabled());
  EXPECT_LT(Distance(goat.transform().position(), goatAt), 0.01f) << "the herd waits for the truck";

  const struct {
    const char* zone;
    int sound;
  } zones[] = {{"PastureGoats", kGoatSound},        {"BarnPigeons", kPigeonSound},
               {"ReserveGiraffes", kGiraffeSound},    {"FarmHens", kHenSound},
               {"LodgeSparrows", kSparrowSound},      {"OrchardFly", kFlockSound},
               {"FarmRooster", kRoosterSound},        {"ReserveElephants", kElephantSound},
               {"SpurDeer", kDeerSound},              {"ReserveZebras", kZebraSound},
               {"PaddockGoats", kPaddockGoatSound}};
  for (const auto& z : zones) {
    SCOPED_TRACE(z.zone);
    const std::string path = AnimalZone(z.zone);
    Enter(path);
    EXPECT_FALSE(Active(path));
    EXPECT_TRUE(offroad().GameSounds[z.sound]->isPlaying());
  }
  for (const Ref<GameObject>& g : offroad().Goats) {
    EXPECT_TRUE(Anim(*g).GetBool("Run"));
    EXPECT_TRUE(Follower(*g).enabled());
  }
  for (const Ref<GameObject>& s : offroad().Sparrow) {
    EXPECT_TRUE(s->GetComponent<Animation>()->IsPlaying("fly"));
    EXPECT_TRUE(Follower(*s).enabled());
  }
  Run(3);
  EXPECT_GT(Distance(goat.transform().position(), goatAt), 5.0f);
  EXPECT_GT(Distance(sparrow.transform().position(), sparrowAt), 5.0f);
}

// The pigeons' call, their wings 2 s later, and the flock's own trigger, which sends it up once
// and switches its collider off.
TEST_F(OffroadMissionTest, PigeonsCallThenFlapAndTheirFlockTakesOffOnce) {
  ASSERT_TRUE(Level(1));
  AudioSource& wings = *offroad().GameSounds[kPigeonWings];
  const double called = runtime.time().time;
  Enter(AnimalZone("BarnPigeons"));
  EXPECT_TRUE(offroad().GameSounds[kPigeonSound]->isPlaying());
  RunUntilTime(called + 2 - kJustBefore);
  EXPECT_FALSE(wings.isPlaying());
  RunUntilTime(called + 2 + kJustAfter);
  EXPECT_TRUE(wings.isPlaying());

  const std::string flock = std::string(kAnimals) + "/BarnFlock/Trigger";
  auto& animals = *Obj(flock).GetComponent<OffroadAnimals>();
  ASSERT_FALSE(animals.Pigeon.empty());
  GameObject& bird = *animals.Pigeon[0];
  const Vec3 at = bird.transform().position();
  Enter(flock);
  EXPECT_FALSE(Obj(flock).GetComponent<BoxCollider>()->enabled());
  for (const Ref<GameObject>& p : animals.Pigeon) {
    EXPECT_TRUE(p->GetComponent<Animation>()->IsPlaying("fly"));
    EXPECT_TRUE(Follower(*p).enabled());
  }
  Run(2);
  EXPECT_GT(Distance(bird.transform().position(), at), 5.0f);
}

TEST_F(OffroadMissionTest, GatesOpenOnEntryAndCloseBehindTheTruckAndCheckpointsTurnGreen) {
  ASSERT_TRUE(Level(0));
  const std::string gate = GatePath("LodgeGate");
  Enter(gate);
  EXPECT_TRUE(Anim(Obj(gate)).GetBool("Open"));
  EXPECT_FALSE(Anim(Obj(gate)).GetBool("Close"));
  EXPECT_EQ(Mission().Gate.get(), &Obj(gate));
  Script("leave\nwait 0.05\n");
  EXPECT_TRUE(Anim(Obj(gate)).GetBool("Close"));
  EXPECT_FALSE(Anim(Obj(gate)).GetBool("Open"));

  const std::string checkpoint = CheckpointPath(0, 1);
  Enter(checkpoint);
  GameObject& c = Obj(checkpoint);
  EXPECT_FALSE(c.GetChild(playscene::kCheckpointRing).activeSelf());
  EXPECT_TRUE(c.GetChild(playscene::kCheckpointPassed).activeSelf());
  EXPECT_FALSE(c.GetChild(playscene::kCheckpointBeacon).activeSelf());
  EXPECT_TRUE(Active(checkpoint)) << "checkpoints stay";
  EXPECT_EQ(Mission().CheckPoint.get(), &c);
}

// Each pick-up holds truck and trailer in their coupling poses for half a second, couples them
// and hands over to the next leg with the level's torque.
TEST_F(OffroadMissionTest, PickUpsCoupleTheTrailerAndOpenTheNextLeg) {
  const struct {
    int level;
    std::string trigger;
    int arrowOff, arrowOn, checkpoints, trailer, truckPose, trailerPose;
    float torque;
  } cases[] = {{1, L2PickUpTrigger(), kL2TrailerArrow, kL2DeliveryArrow, kL2Checkpoints, kL2Trailer,
                kL2CouplingTruckPose, kL2CouplingTrailerPose, 260},
               {3, L4PickUpTrigger(), kL4TrailerArrow, kL4DeliveryArrow, kL4Checkpoints, kL4Trailer,
                kL4CouplingTruckPose, kL4CouplingTrailerPose, 280},
               {4, L5PickUpTrigger(), kL5TrailerArrow, kL5DeliveryArrow, kL5Checkpoints, kL5Trailer,
                kL5CouplingTruckPose, kL5CouplingTrailerPose, 280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    ASSERT_TRUE(Level(c.level));
    OffroadGameplay& g = offroad();
    Rigidbody& trailer = *g.Trailers[c.trailer]->GetComponent<Rigidbody>();
    Script("enter " + c.trigger + "\nwait 0.05\n");
    EXPECT_FALSE(Active(c.trigger));
    EXPECT_TRUE(Body().isKinematic);
    EXPECT_TRUE(trailer.isKinematic);
    EXPECT_LT(Distance(Truck().transform().position(),
                       g.AttachmentPosition[c.truckPose]->transform().position()), 0.01f);
    EXPECT_TRUE(Active(g.Arrows[c.arrowOff]->Path()));
    Run(0.5);
    EXPECT_FALSE(g.Arrows[c.arrowOff]->activeSelf());
    EXPECT_TRUE(g.Arrows[c.arrowOn]->activeSelf());
    EXPECT_TRUE(g.Checkpoints[c.checkpoints]->activeSelf());
    EXPECT_EQ(g.Traffic[kL2Traffic]->activeSelf(), c.level == 1);
    EXPECT_FALSE(Body().isKinematic);
    EXPECT_FALSE(trailer.isKinematic);
    EXPECT_EQ(Body().interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_FLOAT_EQ(Body().drag, 0);
    EXPECT_FLOAT_EQ(Kit().engineTorque, c.torque);
    Run(1);
    EXPECT_EQ(Kit().attachedTrailer.get(), g.Trailers[c.trailer]->GetComponent<VehicleTrailer>());
  }
}

// The jeep in the ford: 34 s of shot, 2 s of black, then the people set off and 0.4 s later
// the player has the truck back on the same arrow.
TEST_F(OffroadMissionTest, TheFordCutsceneHandsBackAfterThePeopleSetOff) {
  ASSERT_TRUE(Level(1));
  OffroadGameplay& g = offroad();
  Enter(L2PickUpTrigger());
  Run(0.6);
  g.Controls->SetActive(true);  // as after the engine start
  const double entered = runtime.time().time;
  Enter(L2FordTrigger());
  EXPECT_FALSE(g.Controls->activeSelf());
  EXPECT_FALSE(g.Arrows[kL2DeliveryArrow]->activeSelf());
  EXPECT_FALSE(g.Checkpoints[kL2Checkpoints]->activeSelf());
  EXPECT_TRUE(g.Timelines[kL2FordTimeline]->activeSelf());
  EXPECT_TRUE(g.Items[kL2StuckJeep]->activeSelf());
  EXPECT_FALSE(g.RigCamera->activeSelf());
  EXPECT_FLOAT_EQ(Body().drag, 8);
  GameObject& runner = *g.AnimatedPersons[kRunner];
  GameObject& crawler = *g.AnimatedPersons[kCrawler];

  RunUntilTime(entered + 34 - kJustBefore);
  EXPECT_FALSE(g.BlackPanel->activeSelf());
  RunUntilTime(entered + 36 - kJustBefore);
  EXPECT_TRUE(g.BlackPanel->activeSelf());
  EXPECT_FALSE(runner.activeSelf());
  RunUntilTime(entered + 36 + kJustAfter);
  EXPECT_FALSE(g.BlackPanel->activeSelf());
  EXPECT_FALSE(g.Timelines[kL2FordTimeline]->activeSelf());
  EXPECT_TRUE(runner.activeSelf() && crawler.activeSelf());
  EXPECT_TRUE(Anim(runner).GetBool("Run"));
  EXPECT_TRUE(Anim(crawler).GetBool("Crawl"));
  EXPECT_FALSE(g.Controls->activeSelf());
  const Vec3 runnerAt = runner.transform().position(), crawlerAt = crawler.transform().position();
  RunUntilTime(entered + 36.4 + kJustAfter);
  EXPECT_TRUE(g.Controls->activeSelf());
  EXPECT_TRUE(g.Arrows[kL2DeliveryArrow]->activeSelf());
  EXPECT_TRUE(g.Checkpoints[kL2Checkpoints]->activeSelf());
  EXPECT_TRUE(g.Traffic[kL2Traffic]->activeSelf());
  EXPECT_TRUE(g.RigCamera->activeSelf());
  EXPECT_FLOAT_EQ(Body().drag, 0);
  Run(4);
  EXPECT_GT(Distance(runner.transform().position(), runnerAt), 10.0f) << "the runner runs";
  const float crawled = Distance(crawler.transform().position(), crawlerAt);
  EXPECT_GT(crawled, 0.5f) << "the crawler crawls";
  EXPECT_LT(crawled, 3.0f);
}

// Every delivery: the truck is held, the panel opens on time, the payment is made once with
// both coin texts on the new total and the level's key, however often the trigger is entered
// again while the sequence runs or after it.
TEST_F(OffroadMissionTest, EveryDeliveryPaysOnceAndOpensTheLevelCompletePanelOnTime) {
  const struct {
    int level;
    double toPanel;  // s from the entry
  } cases[] = {{0, 15}, {1, 18}, {2, 25.3}, {3, 17.5}, {4, 18}};
  for (const auto& c : cases) {
    const std::string trigger = DeliveryTrigger(c.level);
    SCOPED_TRACE(trigger);
    ASSERT_TRUE(Level(c.level));
    OffroadGameplay& g = offroad();
    PrefsStore::SetInt(keys::TotalCash, 1200);
    Kit().StartEngine();
    const double entered = runtime.time().time;
    Enter(trigger);
    EXPECT_FLOAT_EQ(Body().drag, 10);
    EXPECT_FALSE(Kit().engineRunning);
    EXPECT_TRUE(Active(trigger)) << "the delivery trigger stays";
    Script("leave\nwait 1\nenter " + trigger + "\nwait 0.05\n");
    RunUntilTime(entered + c.toPanel - kJustBefore);
    EXPECT_FALSE(g.LevelCompletePanel->activeSelf());
    EXPECT_TRUE(g.LoadingPanel->activeSelf());
    EXPECT_EQ(PrefsStore::GetInt(keys::OffroadLevel(c.level), 0), 1);
    RunUntilTime(entered + c.toPanel + kJustAfter);
    EXPECT_TRUE(g.LevelCompletePanel->activeSelf());
    EXPECT_FALSE(g.LoadingPanel->activeSelf());
    Script("leave\nwait 1\nenter " + trigger + "\nwait 30\n");
    EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash, 0), 1700);
    EXPECT_EQ(PrefsStore::GetInt(keys::LevelCash, 0), 500);
    EXPECT_EQ(Mission().TotalScore->text, "1700");
    EXPECT_EQ(Mission().LevelScore->text, "500") << "the reward line shows what the level paid";
    // The cases run in level order, so no later level may be marked yet.
    for (int later = c.level + 1; later < 5; ++later)
      EXPECT_FALSE(PrefsStore::HasKey(keys::OffroadLevel(later))) << later;
  }
}

// The fixed truck's dump body tips 8.3 s into its delivery shot.
TEST_F(OffroadMissionTest, TheThirdLevelsTruckTipsItsLoadDuringTheDelivery) {
  ASSERT_TRUE(Level(2));
  Animator& tip = *Mission().Truck2;
  EXPECT_FALSE(tip.enabled());
  const double entered = runtime.time().time;
  Enter(DeliveryTrigger(2));
  RunUntilTime(entered + 2 + 8.3 - kJustBefore);
  EXPECT_FALSE(tip.enabled());
  EXPECT_FALSE(offroad().T2Audiolistener->enabled());
  RunUntilTime(entered + 2 + 8.3 + kJustAfter);
  EXPECT_TRUE(tip.enabled());
}

// A fail volume covers the screen and opens the failed panel after 5 s, with no advert break.
TEST_F(OffroadMissionTest, TheFailureSilencesTheLevelAndShowsTheFailedPanelWithoutAnAdvert) {
  ASSERT_TRUE(Level(1, true));
  LoadInterstitial();
  OffroadGameplay& g = offroad();
  g.Controls->SetActive(true);
  const double entered = runtime.time().time;
  Enter(std::string(kFail) + "/RiverNorth");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_FALSE(g.Controls->activeSelf());
  EXPECT_TRUE(g.LoadingPanel->activeSelf());
  RunUntilTime(entered + 5 - kJustBefore);
  EXPECT_FALSE(g.levelFail->activeSelf());
  RunUntilTime(entered + 5 + kJustAfter);
  EXPECT_TRUE(g.levelFail->activeSelf());
  EXPECT_FALSE(g.LoadingPanel->activeSelf());
  Run(3);
  EXPECT_FALSE(AdvertUp());
  // The controller's level-failed break is still there for whoever binds it.
  EXPECT_TRUE(g.CallOperation("FailLevelInterstitials"));
}

// Contacts with unknown tags change nothing; a guarded dispatch that meets a missing entry
// stops there silently and the level goes on.
TEST_F(OffroadMissionTest, UnknownTagsAreIgnoredAndMissingEntriesAreSwallowed) {
  ASSERT_TRUE(Level(0));
  OffroadGameplay& g = offroad();
  auto trigger = [](const std::string& tag) {
    Ref<GameObject> o = GameObject::Create("Stray" + tag);
    o->SetTag(tag);
    return o;
  };
  const float torque = Kit().engineTorque;
  for (const char* tag : {"Untagged", "Trailer", "SomethingElse", "goatsound", ""}) {
    Ref<GameObject> o = trigger(tag);
    Mission().OnTriggerEnter(*o);
    Mission().OnTriggerExit(*o);
    EXPECT_TRUE(o->activeSelf()) << tag;
  }
  EXPECT_FLOAT_EQ(Kit().engineTorque, torque);

  // A gate without an animator, a checkpoint without its children, an animal trigger whose
  // sound is gone: each stops at its first missing piece.
  Ref<GameObject> gate = trigger("Gate");
  Mission().OnTriggerEnter(*gate);
  Mission().OnTriggerExit(*gate);
  EXPECT_EQ(Mission().Gate.get(), gate.get());
  Ref<GameObject> checkpoint = trigger("CheckPoint");
  Mission().OnTriggerEnter(*checkpoint);
  EXPECT_FALSE(Mission().CheckPoint.IsSet());
  g.GameSounds.resize(kGoatSound);  // the goats' sound and all after it are gone
  Ref<GameObject> goats = trigger("GoatSound");
  Mission().OnTriggerEnter(*goats);
  EXPECT_FALSE(goats->activeSelf());
  EXPECT_FALSE(Anim(*g.Goats[0]).GetBool("Run")) << "the rest of the contact was skipped";
  g.Goats[3].Reset();
  g.GameSounds.clear();
  g.Sparrow.clear();
  Enter(AnimalZone("OrchardFly"));
  Enter(L1TorqueZones() + "/FootA");
  EXPECT_FLOAT_EQ(Kit().engineTorque, 400) << "the level goes on";
}

}  // namespace
}  // namespace truck
