/*
 * Turns the truck's contacts with trigger volumes into mission steps. A contact runs from
 * OnTriggerEnter into Dispatch, which tries the gate tags first and then looks for the tag's row.
 * The handlers of a level's legs do the immediate part, such as switching off the trigger, holding
 * the truck and stopping sounds, then start a sequence that carries the leg on over time. They
 * reach the scene through TruckRef and the driven truck through session.truck, so both must be set
 * before the first contact. Leaving a volume matters for gates alone.
 */
#include "missions/TruckPlayer.h"

#include <exception>

#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "missions/TagDispatch.h"
#include "missions/TruckPlayerSettings.h"

namespace truck {

using namespace missions;
using namespace cityscene;

void TruckPlayer::Awake() {
  // shared_from_this needs the script to be owned by a shared_ptr already, so this belongs in
  // Awake and not in a constructor. The member is static: the script that wakes last is the one it
  // names.
  instance = Ref<TruckPlayer>(std::static_pointer_cast<TruckPlayer>(shared_from_this()));
}

// ---------------------------------------------------------------- shared steps

GameObject& TruckPlayer::Truck() const { return *TruckRef->Players[session.truck]; }

// Looked up afresh on each call, so it follows session.truck and holds no pointer that could go
// stale between the steps of a sequence.
VehicleController& TruckPlayer::Kit() const {
  return level::Require<VehicleController>(Truck(), "VehicleController");
}

Rigidbody& TruckPlayer::Body() const { return level::Require<Rigidbody>(Truck(), "Rigidbody"); }

// Holds the truck by the body's drag, not by the kit's brakes. The hold has no time limit: it
// lasts until a later step writes another drag, as ReleaseTrailer does with kDrivingDrag.
void TruckPlayer::BrakeHold() { Body().drag = kBrakeHoldDrag; }

// Writes the idle and the top volume alike; 0 mutes the engine without stopping it, which
// KillEngine would do.
void TruckPlayer::SetEngineVolumes(float volume) {
  VehicleController& kit = Kit();
  kit.idleEngineSoundVolume = volume;
  kit.maxEngineSoundVolume = volume;
}

// The delivery cutscenes switch the truck's listener off while their own camera is up and on again
// once they end.
void TruckPlayer::ListenerOn(bool on) { TruckRef->TAudiolistener[session.truck]->SetEnabled(on); }

void TruckPlayer::StopSound(int index) { TruckRef->GameSounds[index]->Stop(); }

// ---------------------------------------------------------------- gates

bool TruckPlayer::GatesOf(std::string_view tag, int (&gates)[2], int& count) {
  struct Row {
    std::string_view tag;
    int first, second;  // -1: none
  };
  // "L1Gate" yields both its gates and a count of 2; "L2Gate" yields kL2Gate, -1 and a count of 1.
  // Callers must loop to count, since the -1 is no valid index into Animations.
  static constexpr Row kRows[] = {
      {"L1Gate", kL1GateWest, kL1GateEast},     {"L2Gate", kL2Gate, -1},
      {"L1Dest", kL1DestGate, -1},              {"L2Dest", kL2DestGateWest, kL2DestGateEast},
      {"L3Gate", kL3Gate, -1},                  {"L4Gate", kL4Gate, -1},
      {"L5Gate", kL5Gate, -1},                  {"L3Dest", kL3DestGate, -1},
      {"L4Dest", kL4DestGateNorth, kL4DestGateSouth}};
  for (const Row& r : kRows) {
    if (r.tag != tag) continue;
    gates[0] = r.first;
    gates[1] = r.second;
    count = r.second < 0 ? 1 : 2;
    return true;
  }
  // For other tags gates and count are left as they came in, so a caller may read them only after
  // true.
  return false;
}

// Both flags are written each time, so a gate that closed earlier does not keep Close set while
// Open is set too.
void TruckPlayer::OpenGate(int index) {
  Animator& gate = *TruckRef->Animations[index];
  gate.SetBool("Open", true);
  gate.SetBool("Close", false);
}

void TruckPlayer::CloseGate(int index) {
  Animator& gate = *TruckRef->Animations[index];
  gate.SetBool("Open", false);
  gate.SetBool("Close", true);
}

// ---------------------------------------------------------------- dispatch

// Any fault inside (a missing reference, an index past an array) ends this contact's handling
// silently: the level stays playable with whatever was done.
void TruckPlayer::OnTriggerEnter(GameObject& other) {
  try {
    Dispatch(other);
  } catch (const std::exception&) {
  }
}

void TruckPlayer::OnTriggerExit(GameObject& other) {
  try {
    int gates[2], count = 0;
    if (!GatesOf(other.tag(), gates, count)) return;
    for (int i = 0; i < count; ++i) CloseGate(gates[i]);
  } catch (const std::exception&) {
  }
}

// Gate tags come from GatesOf; every other tag has its row.
void TruckPlayer::Dispatch(GameObject& trigger) {
  using P = TruckPlayer;
  using G = GameObject;
  // Lambdas without captures convert to the plain function pointers TagHandler holds, and since
  // they are written inside a member function they may call the private handlers.
  static constexpr TagHandler<P> kRows[] = {
      {"CheckPoint", [](P& p, G& t) { p.EnterCheckPoint(t); }},
      {"L1Trailer", [](P& p, G& t) { p.PickUpL1(t); }},
      {"L2Trailer", [](P& p, G& t) { p.PickUp(t, 2); }},
      {"L3Trailer", [](P& p, G& t) { p.PickUp(t, 3); }},
      {"L4Trailer", [](P& p, G& t) { p.PickUp(t, 4); }},
      {"L5Trailer", [](P& p, G& t) { p.PickUp(t, 5); }},
      {"Workshopwash", [](P& p, G& t) { p.EnterWashBay(t); }},
      {"Damage", [](P& p, G& t) { p.EnterBreakdown(t); }},
      {"Workshop", [](P& p, G& t) { p.EnterWorkshop(t); }},
      {"CutsceneL5", [](P& p, G& t) { p.EnterL5Cutscene(t); }},
      {"DestinationL1", [](P& p, G& t) { p.EnterL1Delivery(t); }},
      {"DestinationL2", [](P& p, G& t) { p.EnterL2Delivery(t); }},
      {"DestinationL3", [](P& p, G& t) { p.EnterDelivery(t, 3); }},
      {"DestinationL4", [](P& p, G& t) { p.EnterDelivery(t, 4); }},
      {"DestinationL5", [](P& p, G& t) { p.EnterDelivery(t, 5); }},
      {"fail", [](P& p, G&) { p.StartSequence(p.fail()); }},
  };
  int gates[2], count = 0;
  if (GatesOf(trigger.tag(), gates, count)) {
    for (int i = 0; i < count; ++i) OpenGate(gates[i]);
    return;
  }
  // The result is dropped on purpose: a tag without a row is ordinary scenery and changes nothing.
  DispatchByTag(kRows, *this, trigger);
}

// ---------------------------------------------------------------- entries

void TruckPlayer::EnterCheckPoint(GameObject& trigger) {
  // This trigger stays active, so crossing it again just repeats the same settings.
  trigger.GetChild(playscene::kCheckpointRing).SetActive(false);
  trigger.GetChild(playscene::kCheckpointPassed).SetActive(true);
  CheckPoint = trigger.ref();
}

void TruckPlayer::EnterWashBay(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  // The trigger goes off before anything else, so a second contact cannot start WashTruck again
  // while the first one runs.
  trigger.SetActive(false);
  StopSound(kAmbienceSound);
  g.Arrows[kWashBayArrow]->SetActive(false);
  g.Traffic[kL2Traffic]->SetActive(false);
  g.Controls->SetActive(false);
  StopSound(kDrivingSound);
  g.BlackPanel->SetActive(true);
  g.RigCamera->SetActive(false);
  BrakeHold();
  Kit().KillEngine();
  StartSequence(WashTruck());
}

// The driving controls stay on: the engine dies while the player still steers.
void TruckPlayer::EnterBreakdown(GameObject& trigger) {
  // Neither the drag nor the engine is touched in this entry, so the truck still rolls when
  // RepairShop starts.
  trigger.SetActive(false);
  TruckRef->Arrows[kWorkshopArrow]->SetActive(false);
  StopSound(kDrivingSound);
  StopSound(kAmbienceSound);
  StartSequence(RepairShop());
}

void TruckPlayer::EnterWorkshop(GameObject& trigger) {
  trigger.SetActive(false);
  TruckRef->Arrows[kWorkshopArrow]->SetActive(false);
  StopSound(kDrivingSound);
  StopSound(kAmbienceSound);
  BrakeHold();
  Kit().KillEngine();
  StartSequence(WorkshopScene());
}

void TruckPlayer::EnterL5Cutscene(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  trigger.SetActive(false);
  g.Arrows[kL5TrailerArrow]->SetActive(false);
  g.Controls->SetActive(false);
  BrakeHold();
  // Paused rather than stopped, so that playing it again goes on from the same place.
  g.GameSounds[kDrivingSound]->Pause();
  StartSequence(L5Cutscene());
}

// The engine keeps running, silent, through the first delivery's cutscene.
void TruckPlayer::EnterL1Delivery(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  trigger.SetActive(false);
  BrakeHold();
  g.Controls->SetActive(false);
  g.Arrows[kL1DeliveryArrow]->SetActive(false);
  StopSound(kDrivingSound);
  StopSound(kAmbienceSound);
  SetEngineVolumes(0);
  StartSequence(L1Destination());
}

void TruckPlayer::EnterL2Delivery(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  trigger.SetActive(false);
  BrakeHold();
  StopSound(kAmbienceSound);
  // The pick-up set kLadenTorque; L2Destination drops the trailer, so the truck leaves the yard
  // with the torque for driving alone.
  Kit().engineTorque = kUnladenTorque;
  g.Controls->SetActive(false);
  g.GameSounds[kDrivingSound]->Pause();
  g.Arrows[kL2DeliveryArrow]->SetActive(false);
  Kit().KillEngine();
  StartSequence(L2Destination());
}

// Levels 3 to 5: the same steps, in the order each delivery takes them.
void TruckPlayer::EnterDelivery(GameObject& trigger, int level) {
  // Takes levels 3 to 5 only: any value but 3 or 4 would start the fifth delivery at the end.
  GamePlay& g = *TruckRef;
  trigger.SetActive(false);
  if (level == 3) {
    BrakeHold();
    g.Controls->SetActive(false);
    StopSound(kDrivingSound);
    StopSound(kAmbienceSound);
  } else {
    StopSound(kAmbienceSound);
    BrakeHold();
    g.Controls->SetActive(false);
    StopSound(kDrivingSound);
  }
  // The arrow table counts from zero: level 4 reads entry 3.
  g.Arrows[kDeliveryArrowOf[level - 1]]->SetActive(false);
  Kit().KillEngine();
  if (level == 3) StartSequence(L3Destination());
  else if (level == 4) StartSequence(L4Destination());
  else StartSequence(L5Destination());
}

// The strings are the names the fields are bound by, so they must stay as they are when a member
// is renamed. bodyPaint_ is not among them, being run-time state that L2Destination fills.
TRUCK_REGISTER_COMPONENT(TruckPlayer, [](auto& c) {
  c.Instance("instance", &TruckPlayer::instance);
  c.Field("CheckPoint", &TruckPlayer::CheckPoint);
  c.Field("TruckRef", &TruckPlayer::TruckRef);
  c.Field("TotalScore", &TruckPlayer::TotalScore);
  c.Field("LevelScore", &TruckPlayer::LevelScore);
  c.Field("TruckCleantexture", &TruckPlayer::TruckCleantexture);
  c.Field("TruckDustyMat", &TruckPlayer::TruckDustyMat);
});

}  // namespace truck
