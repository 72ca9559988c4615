#include "missions/TruckPlayer.h"

#include <exception>

#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "missions/TruckPlayerSettings.h"

namespace truck {

using namespace missions;

void TruckPlayer::Awake() {
  instance = Ref<TruckPlayer>(std::static_pointer_cast<TruckPlayer>(shared_from_this()));
}

// ---------------------------------------------------------------- shared steps

GameObject& TruckPlayer::Truck() const { return *TruckRef->Players[session.truck]; }

VehicleController& TruckPlayer::Kit() const {
  return level::Require<VehicleController>(Truck(), "VehicleController");
}

Rigidbody& TruckPlayer::Body() const { return level::Require<Rigidbody>(Truck(), "Rigidbody"); }

void TruckPlayer::BrakeHold() { Body().drag = kBrakeHoldDrag; }

void TruckPlayer::SetEngineVolumes(float volume) {
  VehicleController& kit = Kit();
  kit.idleEngineSoundVolume = volume;
  kit.maxEngineSoundVolume = volume;
}

void TruckPlayer::ListenerOn(bool on) { TruckRef->TAudiolistener[session.truck]->SetEnabled(on); }

void TruckPlayer::StopSound(int index) { TruckRef->GameSounds[index]->Stop(); }

// ---------------------------------------------------------------- gates

bool TruckPlayer::GatesOf(std::string_view tag, int (&gates)[2], int& count) {
  struct Row {
    std::string_view tag;
    int first, second;  // -1: none
  };
  static constexpr Row kRows[] = {{"L1Gate", 0, 1}, {"L2Gate", 4, -1},  {"L1Dest", 2, -1}, {"L2Dest", 5, 6},
                                  {"L3Gate", 7, -1}, {"L4Gate", 9, -1}, {"L5Gate", 12, -1}, {"L3Dest", 8, -1},
                                  {"L4Dest", 10, 11}};
  for (const Row& r : kRows) {
    if (r.tag != tag) continue;
    gates[0] = r.first;
    gates[1] = r.second;
    count = r.second < 0 ? 1 : 2;
    return true;
  }
  return false;
}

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

void TruckPlayer::Dispatch(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  const std::string& tag = trigger.tag();

  if (tag == "CheckPoint") {
    trigger.GetChild(0).SetActive(false);
    trigger.GetChild(1).SetActive(true);
    CheckPoint = trigger.ref();
    return;
  }
  int gates[2], count = 0;
  if (GatesOf(tag, gates, count)) {
    for (int i = 0; i < count; ++i) OpenGate(gates[i]);
    return;
  }
  if (tag == "L1Trailer") return PickUpL1(trigger);
  if (tag == "L2Trailer") return PickUp(trigger, 2);
  if (tag == "L3Trailer") return PickUp(trigger, 3);
  if (tag == "L4Trailer") return PickUp(trigger, 4);
  if (tag == "L5Trailer") return PickUp(trigger, 5);

  if (tag == "Workshopwash") {
    trigger.SetActive(false);
    StopSound(4);
    g.Arrows[4]->SetActive(false);
    g.Traffic[1]->SetActive(false);
    g.Controls->SetActive(false);
    StopSound(2);
    g.BlackPanel->SetActive(true);
    g.RigCamera->SetActive(false);
    BrakeHold();
    Kit().KillEngine();
    StartSequence(WashTruck());
  } else if (tag == "Damage") {
    trigger.SetActive(false);
    g.Arrows[6]->SetActive(false);
    StopSound(2);
    StopSound(4);
    StartSequence(RepairShop());
  } else if (tag == "Workshop") {
    trigger.SetActive(false);
    g.Arrows[6]->SetActive(false);
    StopSound(2);
    StopSound(4);
    BrakeHold();
    Kit().KillEngine();
    StartSequence(WorkshopScene());
  } else if (tag == "CutsceneL5") {
    trigger.SetActive(false);
    g.Arrows[10]->SetActive(false);
    g.Controls->SetActive(false);
    BrakeHold();
    g.GameSounds[2]->Pause();
    StartSequence(L5Cutscene());
  } else if (tag == "DestinationL1") {
    trigger.SetActive(false);
    BrakeHold();
    g.Controls->SetActive(false);
    g.Arrows[1]->SetActive(false);
    StopSound(2);
    StopSound(4);
    SetEngineVolumes(0);
    StartSequence(L1Destination());
  } else if (tag == "DestinationL2") {
    trigger.SetActive(false);
    BrakeHold();
    StopSound(4);
    Kit().engineTorque = kUnladenTorque;
    g.Controls->SetActive(false);
    g.GameSounds[2]->Pause();
    g.Arrows[3]->SetActive(false);
    Kit().KillEngine();
    StartSequence(L2Destination());
  } else if (tag == "DestinationL3" || tag == "DestinationL4" || tag == "DestinationL5") {
    const int level = tag.back() - '0';
    trigger.SetActive(false);
    // The same steps, in the order each delivery takes them.
    if (level == 3) {
      BrakeHold();
      g.Controls->SetActive(false);
      StopSound(2);
      StopSound(4);
    } else {
      StopSound(4);
      BrakeHold();
      g.Controls->SetActive(false);
      StopSound(2);
    }
    g.Arrows[kDeliveryArrow[level - 1]]->SetActive(false);
    Kit().KillEngine();
    if (level == 3) StartSequence(L3Destination());
    else if (level == 4) StartSequence(L4Destination());
    else StartSequence(L5Destination());
  } else if (tag == "fail") {
    StartSequence(fail());
  }
}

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
