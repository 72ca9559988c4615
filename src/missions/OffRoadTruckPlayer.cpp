#include "missions/OffRoadTruckPlayer.h"

#include <array>
#include <string_view>

#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "level/OffroadSceneSlots.h"
#include "missions/OffroadAnimals.h"
#include "missions/TagDispatch.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace offroadscene;

namespace {

// Torque zones of the first level's climbs, N·m.
constexpr float kTorqueUp = 400;
constexpr float kTorqueDown = 280;
// 1/s: the delivery trigger stops the truck within a second.
constexpr float kDeliveryDrag = 10;

// Animal triggers that only play their sound (the trigger goes off first).
struct AnimalSound {
  std::string_view tag;
  int sound;  // GameSounds slot
};
constexpr std::array<AnimalSound, 11> kAnimalSounds = {{
    {"GoatSound", kGoatSound},
    {"PigeonSound", kPigeonSound},
    {"GirraffeSound", kGiraffeSound},
    {"HenSound", kHenSound},
    {"Sparrow", kSparrowSound},
    {"Fly", kFlockSound},
    {"RoasterSound", kRoosterSound},
    {"ElephentSound", kElephantSound},
    {"DeerSound", kDeerSound},
    {"ZebraSound", kZebraSound},
    {"GoatSound2", kPaddockGoatSound},
}};

// The position is the level index given to EnterDelivery: "OFL3Destination" sits at 2 and starts
// DestinationL3. Reordering the tags would run the wrong delivery.
constexpr std::array<std::string_view, 5> kDeliveryTags = {
    "OFL1Destination", "OFL2Destination", "OFL3Destination", "OFL4Destination",
    "OFL5Destination"};

}  // namespace

OffroadGameplay& OffRoadTruckPlayer::Game() { return OffroadGameplay::instance.Get(); }

Rigidbody& OffRoadTruckPlayer::Body() const {
  return level::Require<Rigidbody>(gameObject(), "Rigidbody");
}

GameObject& OffRoadTruckPlayer::SelectedTruck() {
  return *Game().Players[session.truck];
}

VehicleController& OffRoadTruckPlayer::SelectedController() {
  return level::Require<VehicleController>(SelectedTruck(), "VehicleController");
}

void OffRoadTruckPlayer::Listener(bool on) {
  Game().TAudiolistener[session.truck]->SetEnabled(on);
}

void OffRoadTruckPlayer::OnTriggerEnter(GameObject& other) {
  Guarded([&] { Dispatch(other); });
}

// Gates close behind the truck; no other trigger reacts to being left.
void OffRoadTruckPlayer::OnTriggerExit(GameObject& other) {
  Guarded([&] {
    if (!other.CompareTag("Gate")) return;
    Gate = other.ref();
    // Both flags are written on entering and on leaving, so Open and Close hold opposite values
    // after either event.
    Animator& animator = level::Require<Animator>(other, "Animator");
    animator.SetBool("Close", true);
    animator.SetBool("Open", false);
  });
}

// Delivery and animal tags come from their own tables; every other tag has its row.
void OffRoadTruckPlayer::Dispatch(GameObject& trigger) {
  using P = OffRoadTruckPlayer;
  using G = GameObject;
  static constexpr missions::TagHandler<P> kRows[] = {
      {"Gate", [](P& p, G& t) { p.EnterGate(t); }},
      {"CheckPoint", [](P& p, G& t) { p.EnterCheckPoint(t); }},
      {"L1Torqueup", [](P& p, G& t) { p.EnterTorqueZone(t, kTorqueUp); }},
      {"L1TorqueDown", [](P& p, G& t) { p.EnterTorqueZone(t, kTorqueDown); }},
      {"TrailerL2", [](P& p, G& t) { p.PickUp(t, 1); }},
      {"TrailerL4", [](P& p, G& t) { p.PickUp(t, 3); }},
      {"TrailerL5", [](P& p, G& t) { p.PickUp(t, 4); }},
      {"L2Cutscene", [](P& p, G& t) { p.EnterCutscene(t); }},
      {"fail", [](P& p, G&) { p.StartSequence(p.fail()); }},
  };
  if (missions::DispatchByTag(kRows, *this, trigger)) return;
  for (int level = 0; level < static_cast<int>(kDeliveryTags.size()); ++level) {
    if (trigger.CompareTag(kDeliveryTags[level])) {
      EnterDelivery(level);
      return;
    }
  }
  DispatchAnimal(trigger);
}

void OffRoadTruckPlayer::EnterGate(GameObject& trigger) {
  Gate = trigger.ref();
  Animator& animator = level::Require<Animator>(trigger, "Animator");
  animator.SetBool("Open", true);
  animator.SetBool("Close", false);
}

void OffRoadTruckPlayer::EnterCheckPoint(GameObject& trigger) {
  trigger.GetChild(playscene::kCheckpointRing).SetActive(false);
  trigger.GetChild(playscene::kCheckpointPassed).SetActive(true);
  trigger.GetChild(playscene::kCheckpointBeacon).SetActive(false);
  CheckPoint = trigger.ref();
}

// Each zone works once.
void OffRoadTruckPlayer::EnterTorqueZone(GameObject& trigger, float torque) {
  trigger.SetActive(false);
  SelectedController().engineTorque = torque;
}

// The herd and the flocks move off as the truck passes; every animal trigger fires once.
bool OffRoadTruckPlayer::DispatchAnimal(GameObject& trigger) {
  for (const AnimalSound& animal : kAnimalSounds) {
    if (!trigger.CompareTag(animal.tag)) continue;
    OffroadGameplay& game = Game();
    trigger.SetActive(false);
    game.GameSounds[animal.sound]->Play();
    if (animal.tag == "GoatSound") {
      for (const Ref<GameObject>& goat : game.Goats) {
        // The animation flag and the follower go together: one plays the run, the other is the
        // component for the path.
        level::Require<Animator>(*goat, "Animator").SetBool("Run", true);
        level::Require<WaypointFollower>(*goat, "WaypointFollower").SetEnabled(true);
      }
    } else if (animal.tag == "PigeonSound") {
      StartSequence(Pigeonfly());
    } else if (animal.tag == "Fly") {
      // The birds in the Sparrow list are released by the "Fly" tag; a trigger tagged "Sparrow"
      // only plays its sound.
      for (const Ref<GameObject>& sparrow : game.Sparrow) FlyAway(*sparrow);
    }
    return true;
  }
  return false;
}

// The trigger stays active (the Part keeps it so), but a second entry while or after the
// delivery runs would pay the level twice: only the first entry starts the sequence.
void OffRoadTruckPlayer::EnterDelivery(int level) {
  // Braking and engine stop come before the flag test, so a truck that rolls in again is stopped
  // again, though no second sequence starts.
  Body().drag = kDeliveryDrag;
  level::Require<VehicleController>(gameObject(), "VehicleController").KillEngine();
  if (deliveryStarted_) return;
  deliveryStarted_ = true;
  switch (level) {
    case 0: StartSequence(DestinationL1()); break;
    case 1: StartSequence(DestinationL2()); break;
    case 2: StartSequence(DestinationL3()); break;
    case 3: StartSequence(DestinationL4()); break;
    // Takes index 4, the last tag. A sixth delivery tag would also end up here unless it gets its
    // own case.
    default: StartSequence(DestinationL5()); break;
  }
}

TRUCK_REGISTER_COMPONENT(OffRoadTruckPlayer, [](auto& c) {
  c.Field("Gate", &OffRoadTruckPlayer::Gate);
  c.Field("CheckPoint", &OffRoadTruckPlayer::CheckPoint);
  c.Field("TotalScore", &OffRoadTruckPlayer::TotalScore);
  c.Field("LevelScore", &OffRoadTruckPlayer::LevelScore);
  c.Field("Truck2", &OffRoadTruckPlayer::Truck2);
});

}  // namespace truck
