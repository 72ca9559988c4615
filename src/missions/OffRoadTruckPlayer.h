#pragma once
// The offroad mission script on each player truck of OffroadGameplay::Players and on the third
// level's fixed truck; only the active truck's copy receives contacts. It reacts to the tag of
// each trigger volume the truck enters and reaches every scene object through
// OffroadGameplay::instance.
//
// Split by concern: OffRoadTruckPlayer.cpp (the dispatch and the gate closing),
// OffRoadTruckPlayerPickups.cpp (pick-ups and the second level's cutscene),
// OffRoadTruckPlayerDeliveries.cpp (deliveries, the payment and the failure).
#include <string_view>

#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class OffroadGameplay;
struct OffroadPickUp;
class Rigidbody;
class VehicleController;

class OffRoadTruckPlayer : public Component {
 public:
  Ref<GameObject> Gate;        // the gate trigger last entered or left; nothing reads it
  Ref<GameObject> CheckPoint;  // the checkpoint last entered; nothing reads it
  Ref<Text> TotalScore;        // coin texts of the level-complete panel
  Ref<Text> LevelScore;
  Ref<Animator> Truck2;  // the fixed truck's animator, started in its delivery cutscene

  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

 private:
  // ---- Dispatch (OffRoadTruckPlayer.cpp) ----
  void Dispatch(GameObject& trigger);
  void EnterGate(GameObject& trigger);
  void EnterCheckPoint(GameObject& trigger);
  void EnterTorqueZone(GameObject& trigger, float torque);
  bool DispatchAnimal(GameObject& trigger);
  void EnterDelivery(int level);

  // ---- Pick-ups and the mid-level cutscene (OffRoadTruckPlayerPickups.cpp) ----
  // The entry of a level's pick-up trigger (`offroadLevel` zero-based): truck and trailer into
  // their coupling poses, both held, and the release sequence.
  void PickUp(GameObject& trigger, int offroadLevel);
  void EnterCutscene(GameObject& trigger);
  Sequence L2Trailer();
  Sequence L4Trailer();
  Sequence L5Trailer();
  // The one shape of the three pick-ups: after a short hold, the next leg and the release.
  Sequence ReleaseTrailer(const OffroadPickUp& leg);
  Sequence CutsceneL2();
  Sequence Pigeonfly();

  // ---- Deliveries and the failure (OffRoadTruckPlayerDeliveries.cpp) ----
  Sequence DestinationL1();
  Sequence DestinationL2();
  Sequence DestinationL3();
  Sequence DestinationL4();
  Sequence DestinationL5();
  // The one shape of the first, fourth and fifth deliveries.
  Sequence Delivery(int arrow, int timeline, double cutscene, bool loadingBeforeListener);
  Sequence fail();
  void CompletionPayment();

  // ---- Shared steps ----
  static OffroadGameplay& Game();
  Rigidbody& Body() const;  // this truck's own body
  // The driven truck of OffroadGameplay::Players and its kit controller.
  static GameObject& SelectedTruck();
  static VehicleController& SelectedController();
  static void Listener(bool on);  // the driven truck's view listener

  // A delivery sequence runs once per level run, however often its trigger is entered.
  bool deliveryStarted_ = false;
};

}  // namespace truck
