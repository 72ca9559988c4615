// The trailer pick-ups of the second, fourth and fifth levels, the second level's mid-level
// cutscene at the ford, and the pigeons' second sound.
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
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
// Engine torque after each pick-up, N·m: the livestock trailer's ford needs less.
constexpr float kL2TrailerTorque = 260;
constexpr float kL4TrailerTorque = 280;
constexpr float kL5TrailerTorque = 280;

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

void OffRoadTruckPlayer::PickUp(GameObject& trigger, int truckPose, int trailer, int trailerPose,
                                Sequence release) {
  OffroadGameplay& game = Game();
  Rigidbody& body = Body();
  body.interpolation = RigidbodyInterpolation::None;
  body.isKinematic = true;
  trigger.SetActive(false);
  body.drag = kHoldDrag;
  level::Pose(game.Players[GarageManager::currentTruckIndex], game.AttachmentPosition[truckPose]);
  level::Pose(game.Trailers[trailer], game.AttachmentPosition[trailerPose]);
  StartSequence(std::move(release));
}

Sequence OffRoadTruckPlayer::L2Trailer() {
  co_await ReleaseTrailer(1, 2, 1, 1, kL2TrailerTorque, true);
}

Sequence OffRoadTruckPlayer::L4Trailer() {
  co_await ReleaseTrailer(4, 5, 3, 2, kL4TrailerTorque, false);
}

Sequence OffRoadTruckPlayer::L5Trailer() {
  co_await ReleaseTrailer(6, 7, 4, 3, kL5TrailerTorque, false);
}

Sequence OffRoadTruckPlayer::ReleaseTrailer(int arrowOff, int arrowOn, int checkpoints, int trailer,
                                            float torque, bool traffic) {
  co_await Wait(kCouplingHold);
  OffroadGameplay& game = Game();
  game.Arrows[arrowOff]->SetActive(false);
  game.Arrows[arrowOn]->SetActive(true);
  game.Checkpoints[checkpoints]->SetActive(true);
  if (traffic) game.Traffic[1]->SetActive(true);
  Rigidbody& body = Body();
  body.drag = 0;
  level::Require<Rigidbody>(*game.Trailers[trailer], "Rigidbody").isKinematic = false;
  SelectedController().engineTorque = torque;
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
