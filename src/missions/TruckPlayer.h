#pragma once
// The city mission script on each truck of GamePlay::Players: it reacts to the trigger volumes
// the truck enters and runs the legs of the level. Only the driven truck is active, so one runs.
//
// The legs are not a state machine: the scene says which leg is on (which triggers, arrows and
// groups are active), and each leg's trigger is switched off on first entry. Split by concern:
// the dispatch, gates and shared steps in TruckPlayer.cpp, the pick-ups in TruckPlayerPickups.cpp,
// the deliveries and the payment in TruckPlayerDeliveries.cpp, the service stops, the fifth
// level's cutscene and the failure in TruckPlayerStops.cpp.
#include <memory>
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace truck {

class GamePlay;
class Rigidbody;
class VehicleController;

class TruckPlayer : public Component {
 public:
  // The script of the loaded city scene; empty once that scene is unloaded.
  static inline Ref<TruckPlayer> instance;

  Ref<GameObject> CheckPoint;  // the checkpoint last entered; nothing reads it
  Ref<GamePlay> TruckRef;      // the level controller: every scene object is reached through it
  Ref<Text> TotalScore;        // coin texts of the level-complete panel
  Ref<Text> LevelScore;
  Ref<MeshRenderer> TruckCleantexture;  // the body that turns dusty after the wash level
  std::shared_ptr<Material> TruckDustyMat;

  void Awake() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

  // Stores the delivery's payment and unlock and shows the new total on both coin texts.
  void CompletionPayment();
  // Gives the body its paint back after the second level's drop left it dusty.
  void WashBody();

 private:
  std::shared_ptr<Material> bodyPaint_;  // the body's material before it turned dusty

  // ---- Dispatch (TruckPlayer.cpp): a handler per trigger tag ----
  void Dispatch(GameObject& trigger);
  void EnterCheckPoint(GameObject& trigger);
  void EnterWashBay(GameObject& trigger);
  void EnterBreakdown(GameObject& trigger);
  void EnterWorkshop(GameObject& trigger);
  void EnterL5Cutscene(GameObject& trigger);
  void EnterL1Delivery(GameObject& trigger);
  void EnterL2Delivery(GameObject& trigger);
  void EnterDelivery(GameObject& trigger, int level);  // levels 3 to 5
  void OpenGate(int index);
  void CloseGate(int index);
  // Gate animators that a gate tag opens on entry and closes on exit; false for other tags.
  static bool GatesOf(std::string_view tag, int (&gates)[2], int& count);

  // ---- Shared steps ----
  GameObject& Truck() const;
  VehicleController& Kit() const;
  Rigidbody& Body() const;
  void BrakeHold();
  void SetEngineVolumes(float volume);
  void ListenerOn(bool on);
  void StopSound(int sound);  // a GameSounds slot

  // ---- Pick-ups (TruckPlayerPickups.cpp) ----
  void PickUpL1(GameObject& trigger);
  // Levels 2 to 5: the trailer and the truck go to their coupling poses at once.
  void PickUp(GameObject& trigger, int level);
  Sequence TrailerL1();
  Sequence TrailerL2();
  Sequence TrailerL3();
  Sequence TrailerL4();
  Sequence TrailerL5();
  // The shared release of TrailerL2 ... TrailerL5.
  void ReleaseTrailer(int level, bool listener);

  // ---- Deliveries (TruckPlayerDeliveries.cpp) ----
  Sequence L1Destination();
  Sequence L2Destination();
  Sequence L3Destination();
  Sequence L4Destination();
  Sequence L5Destination();
  // The shared shape of the third to fifth deliveries.
  Sequence Delivery(int level);

  // ---- Stops, the fifth level's cutscene and the failure (TruckPlayerStops.cpp) ----
  Sequence WashTruck();
  Sequence RepairShop();
  Sequence WorkshopScene();
  Sequence L5Cutscene();
  Sequence fail();
};

// On the traffic vehicles: gives way while the player's truck or its trailer is in its trigger.
class TrafficStop : public Component {
 public:
  static constexpr float kStoppedDrag = 20;    // 1/s while giving way
  static constexpr float kDrivingDrag = 0.01f;  // 1/s otherwise

  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;
};

}  // namespace truck
