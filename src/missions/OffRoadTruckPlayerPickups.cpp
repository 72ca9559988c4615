// The trailer pick-ups of the second, fourth and fifth levels, the second level's mid-level
// cutscene at the ford, and the pigeons' second sound.
#include <iterator>

#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "level/OffroadSceneSlots.h"
#include "missions/OffRoadTruckPlayer.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace offroadscene;

namespace {
// 1/s: holds the truck while it is placed for the coupling or the cutscene plays.
constexpr float kHoldDrag = 8;
// s both stay kinematic in their coupling poses, so the kit couples them before they move.
constexpr double kCouplingHold = 0.5;
// The second level's cutscene at the ford, s of game time.
constexpr double kCutsceneShot = 34;   // the timeline's shot
constexpr double kBlackCut = 2;        // the screen stays black
constexpr double kPeopleHeadStart = 0.4;  // the people move before the player gets the truck back
constexpr double kPigeonWingsDelay = 2;  // s after the pigeons' call
}  // namespace

// What each pick-up switches, by the controller's array indices.
struct OffroadPickUp {
  int level;                     // zero-based offroad level
  int truckPose, trailerPose;    // AttachmentPosition
  int trailer;                   // Trailers
  int arrowOff, arrowOn;         // Arrows: to the trailer, onward
  int checkpoints;               // Checkpoints, switched on with the onward leg
  bool traffic;                  // the second level's traffic too
  float torque;                  // N·m from here on: the livestock trailer's ford needs less
};

namespace {
constexpr OffroadPickUp kPickUps[] = {
    {.level = 1, .truckPose = kL2CouplingTruckPose, .trailerPose = kL2CouplingTrailerPose,
     .trailer = kL2Trailer, .arrowOff = kL2TrailerArrow, .arrowOn = kL2DeliveryArrow,
     .checkpoints = kL2Checkpoints, .traffic = true, .torque = 260},
    {.level = 3, .truckPose = kL4CouplingTruckPose, .trailerPose = kL4CouplingTrailerPose,
     .trailer = kL4Trailer, .arrowOff = kL4TrailerArrow, .arrowOn = kL4DeliveryArrow,
     .checkpoints = kL4Checkpoints, .traffic = false, .torque = 280},
    {.level = 4, .truckPose = kL5CouplingTruckPose, .trailerPose = kL5CouplingTrailerPose,
     .trailer = kL5Trailer, .arrowOff = kL5TrailerArrow, .arrowOn = kL5DeliveryArrow,
     .checkpoints = kL5Checkpoints, .traffic = false, .torque = 280},
};
const OffroadPickUp& PickUpOf(int level) {
  for (const auto& leg : kPickUps)
    if (leg.level == level) return leg;
  throw IndexOutOfRangeError(level, std::size(kPickUps));
}
}  // namespace

void OffRoadTruckPlayer::PickUp(GameObject& trigger, int offroadLevel) {
  const OffroadPickUp& leg = PickUpOf(offroadLevel);
  OffroadGameplay& game = Game();
  Rigidbody& body = Body();
  body.interpolation = RigidbodyInterpolation::None;
  body.isKinematic = true;
  trigger.SetActive(false);
  body.drag = kHoldDrag;
  level::Pose(game.Players[session.truck], game.AttachmentPosition[leg.truckPose]);
  level::Pose(game.Trailers[leg.trailer], game.AttachmentPosition[leg.trailerPose]);
  StartSequence(offroadLevel == 1 ? L2Trailer() : offroadLevel == 3 ? L4Trailer() : L5Trailer());
}

Sequence OffRoadTruckPlayer::L2Trailer() { co_await ReleaseTrailer(PickUpOf(1)); }
Sequence OffRoadTruckPlayer::L4Trailer() { co_await ReleaseTrailer(PickUpOf(3)); }
Sequence OffRoadTruckPlayer::L5Trailer() { co_await ReleaseTrailer(PickUpOf(4)); }

Sequence OffRoadTruckPlayer::ReleaseTrailer(const OffroadPickUp& leg) {
  co_await Wait(kCouplingHold);
  OffroadGameplay& game = Game();
  game.Arrows[leg.arrowOff]->SetActive(false);
  game.Arrows[leg.arrowOn]->SetActive(true);
  game.Checkpoints[leg.checkpoints]->SetActive(true);
  if (leg.traffic) game.Traffic[kL2Traffic]->SetActive(true);
  Rigidbody& body = Body();
  body.drag = 0;
  level::Require<Rigidbody>(*game.Trailers[leg.trailer], "Rigidbody").isKinematic = false;
  SelectedController().engineTorque = leg.torque;
  body.interpolation = RigidbodyInterpolation::Interpolate;
  body.isKinematic = false;
}

void OffRoadTruckPlayer::EnterCutscene(GameObject& trigger) {
  OffroadGameplay& game = Game();
  trigger.SetActive(false);
  Body().drag = kHoldDrag;
  game.Arrows[kL2DeliveryArrow]->SetActive(false);
  game.Checkpoints[kL2Checkpoints]->SetActive(false);
  game.Controls->SetActive(false);
  StartSequence(CutsceneL2());
}

// The jeep stuck in the ford; after it, one of its people runs for help and one crawls out.
Sequence OffRoadTruckPlayer::CutsceneL2() {
  {
    OffroadGameplay& game = Game();
    game.GameSounds[kLevelMusic]->Pause();
    game.Timelines[kL2FordTimeline]->SetActive(true);
    Listener(false);
    game.Traffic[kL2Traffic]->SetActive(false);
    game.Items[kL2StuckJeep]->SetActive(true);
    game.RigCamera->SetActive(false);
  }
  co_await Wait(kCutsceneShot);
  Game().BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.BlackPanel->SetActive(false);
    game.Timelines[kL2FordTimeline]->SetActive(false);
    game.Items[kL2StuckJeep]->SetActive(false);
    Listener(true);
    GameObject& runner = *game.AnimatedPersons[kRunner];
    GameObject& crawler = *game.AnimatedPersons[kCrawler];
    runner.SetActive(true);
    level::Require<Animator>(runner, "Animator").SetBool("Run", true);
    level::Require<Animator>(crawler, "Animator").SetBool("Crawl", true);
    level::Require<WaypointFollower>(runner, "WaypointFollower").SetEnabled(true);
    level::Require<WaypointFollower>(crawler, "WaypointFollower").SetEnabled(true);
    crawler.SetActive(true);
  }
  co_await Wait(kPeopleHeadStart);
  OffroadGameplay& game = Game();
  game.RigCamera->SetActive(true);
  Body().drag = 0;
  game.Controls->SetActive(true);
  game.Traffic[kL2Traffic]->SetActive(true);
  game.Arrows[kL2DeliveryArrow]->SetActive(true);
  game.GameSounds[kLevelMusic]->Play();
  game.Checkpoints[kL2Checkpoints]->SetActive(true);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

Sequence OffRoadTruckPlayer::Pigeonfly() {
  co_await Wait(kPigeonWingsDelay);
  Game().GameSounds[kPigeonWings]->Play();
}

}  // namespace truck
