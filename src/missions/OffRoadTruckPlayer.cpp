#include "missions/OffRoadTruckPlayer.h"

#include <array>
#include <string_view>

#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "missions/OffroadAnimals.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

namespace {

// Torque zones of the first level's climbs, N·m.
constexpr float kTorqueUp = 400;
constexpr float kTorqueDown = 280;
// 1/s: the delivery trigger stops the truck within a second.
constexpr float kDeliveryDrag = 10;

// Animal triggers that only play their sound (the trigger goes off first).
struct AnimalSound {
  std::string_view tag;
  int sound;  // index into OffroadGameplay::GameSounds
};
constexpr std::array<AnimalSound, 11> kAnimalSounds = {{
    {"GoatSound", 1},
    {"PigeonSound", 3},
    {"GirraffeSound", 4},
    {"HenSound", 5},
    {"Sparrow", 6},
    {"Fly", 7},
    {"RoasterSound", 8},
    {"ElephentSound", 9},
    {"DeerSound", 10},
    {"ZebraSound", 11},
    {"GoatSound2", 12},
}};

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
    Animator& animator = level::Require<Animator>(other, "Animator");
    animator.SetBool("Close", true);
    animator.SetBool("Open", false);
  });
}

void OffRoadTruckPlayer::Dispatch(GameObject& trigger) {
  if (trigger.CompareTag("Gate")) {
    Gate = trigger.ref();
    Animator& animator = level::Require<Animator>(trigger, "Animator");
    animator.SetBool("Open", true);
    animator.SetBool("Close", false);
    return;
  }
  if (trigger.CompareTag("CheckPoint")) {
    trigger.GetChild(0).SetActive(false);
    trigger.GetChild(1).SetActive(true);
    trigger.GetChild(2).SetActive(false);
    CheckPoint = trigger.ref();
    return;
  }
  for (int level = 0; level < static_cast<int>(kDeliveryTags.size()); ++level) {
    if (trigger.CompareTag(kDeliveryTags[level])) {
      EnterDelivery(level);
      return;
    }
  }
  if (DispatchAnimal(trigger)) return;

  if (trigger.CompareTag("L1Torqueup") || trigger.CompareTag("L1TorqueDown")) {
    trigger.SetActive(false);
    SelectedController().engineTorque = trigger.CompareTag("L1Torqueup") ? kTorqueUp : kTorqueDown;
  } else if (trigger.CompareTag("TrailerL2")) {
    PickUp(trigger, 1);
  } else if (trigger.CompareTag("TrailerL4")) {
    PickUp(trigger, 3);
  } else if (trigger.CompareTag("TrailerL5")) {
    PickUp(trigger, 4);
  } else if (trigger.CompareTag("L2Cutscene")) {
    EnterCutscene(trigger);
  } else if (trigger.CompareTag("fail")) {
    StartSequence(fail());
  }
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
        level::Require<Animator>(*goat, "Animator").SetBool("Run", true);
        level::Require<WaypointFollower>(*goat, "WaypointFollower").SetEnabled(true);
      }
    } else if (animal.tag == "PigeonSound") {
      StartSequence(Pigeonfly());
    } else if (animal.tag == "Fly") {
      for (const Ref<GameObject>& sparrow : game.Sparrow) FlyAway(*sparrow);
    }
    return true;
  }
  return false;
}

// The trigger stays active (the Part keeps it so), but a second entry while or after the
// delivery runs would pay the level twice: only the first entry starts the sequence.
void OffRoadTruckPlayer::EnterDelivery(int level) {
  Body().drag = kDeliveryDrag;
  level::Require<VehicleController>(gameObject(), "VehicleController").KillEngine();
  if (deliveryStarted_) return;
  deliveryStarted_ = true;
  switch (level) {
    case 0: StartSequence(DestinationL1()); break;
    case 1: StartSequence(DestinationL2()); break;
    case 2: StartSequence(DestinationL3()); break;
    case 3: StartSequence(DestinationL4()); break;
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
