// The trailer pick-ups of the second, fourth and fifth levels, the second level's mid-level
// cutscene at the ford, and the pigeons' second sound.
#include <iterator>

#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "missions/OffRoadTruckPlayer.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

namespace {
// 1/s: holds the truck while it is placed for the coupling or the cutscene plays.
constexpr float kHoldDrag = 8;
// s both stay kinematic in their coupling poses, so the kit couples them before they move.
constexpr double kCouplingHold = 0.5;
// The second level's cutscene at the ford, s of game time.
constexpr double kCutsceneShot = 34;   // the timeline's shot
constexpr double kBlackCut = 2;        // the screen stays black
constexpr double kPeopleHeadStart = 0.4;  // the people move before the player gets the truck back

constexpr int kRunner = 0;   // AnimatedPersons
constexpr int kCrawler = 1;
constexpr int kLevelMusic = 0;   // GameSounds
constexpr int kPigeonWings = 2;  // GameSounds, after the pigeons' call
constexpr double kPigeonWingsDelay = 2;  // s
}  // namespace

// What each pick-up switches, by the controller's array indices.
struct OffroadPickUp {
  int level;                     // zero-based offroad level
  int truckPose, trailerPose;    // AttachmentPosition
  int trailer;                   // Trailers
  int arrowOff, arrowOn;         // Arrows: to the trailer, onward
  int checkpoints;               // Checkpoints, switched on with the onward leg
  bool traffic;                  // Traffic[1] too
  float torque;                  // N·m from here on: the livestock trailer's ford needs less
};

namespace {
constexpr OffroadPickUp kPickUps[] = {
    {.level = 1, .truckPose = 0, .trailerPose = 1, .trailer = 1, .arrowOff = 1, .arrowOn = 2,
     .checkpoints = 1, .traffic = true, .torque = 260},
    {.level = 3, .truckPose = 2, .trailerPose = 3, .trailer = 2, .arrowOff = 4, .arrowOn = 5,
     .checkpoints = 3, .traffic = false, .torque = 280},
    {.level = 4, .truckPose = 4, .trailerPose = 5, .trailer = 3, .arrowOff = 6, .arrowOn = 7,
     .checkpoints = 4, .traffic = false, .torque = 280},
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
  if (leg.traffic) game.Traffic[1]->SetActive(true);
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
  game.Arrows[2]->SetActive(false);
  game.Checkpoints[1]->SetActive(false);
  game.Controls->SetActive(false);
  StartSequence(CutsceneL2());
}

// The jeep stuck in the ford; after it, one of its people runs for help and one crawls out.
Sequence OffRoadTruckPlayer::CutsceneL2() {
  {
    OffroadGameplay& game = Game();
    game.GameSounds[kLevelMusic]->Pause();
    game.Timelines[3]->SetActive(true);
    Listener(false);
    game.Traffic[1]->SetActive(false);
    game.Items[1]->SetActive(true);
    game.RigCamera->SetActive(false);
  }
  co_await Wait(kCutsceneShot);
  Game().BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.BlackPanel->SetActive(false);
    game.Timelines[3]->SetActive(false);
    game.Items[1]->SetActive(false);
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
  game.Traffic[1]->SetActive(true);
  game.Arrows[2]->SetActive(true);
  game.GameSounds[kLevelMusic]->Play();
  game.Checkpoints[1]->SetActive(true);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

Sequence OffRoadTruckPlayer::Pigeonfly() {
  co_await Wait(kPigeonWingsDelay);
  Game().GameSounds[kPigeonWings]->Play();
}

}  // namespace truck
