// The stops on the way: the second level's wash bay, the third level's breakdown and workshop,
// the fifth level's mid-level cutscene, and the failure at a "fail" volume.
#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "missions/TruckPlayerSettings.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace missions;
using namespace cityscene;

// The wash buttons take over at the end (ButtonsControl): they clean the truck and finish.
Sequence TruckPlayer::WashTruck() {
  GamePlay& g = *TruckRef;
  // The index is read once and kept across the waits, so all steps act on the same truck even if
  // the session's choice changes meanwhile.
  const int truck = session.truck;
  // The black panel is lowered below but not raised in this sequence; the jump to the wash bay is
  // hidden only if the starter has already raised it.
  co_await Wait(kCut);

  // Interpolation smooths a body between physics poses, so it is off for the jump and comes back a
  // second later, once the new pose has settled.
  Body().interpolation = RigidbodyInterpolation::None;
  level::Pose(g.Players[truck], g.DestPositions[kWashBayPose]);
  g.BlackPanel->SetActive(false);
  g.WashingTruck[truck]->SetActive(true);
  g.Firstperson->SetActive(true);
  ListenerOn(false);
  co_await Wait(kStep);

  Body().interpolation = RigidbodyInterpolation::Interpolate;
  g.Buttons[kWashButton]->SetActive(true);
  g.Buttons[kRinseButton]->SetActive(true);
  g.PointLight->SetActive(true);
  // The sequence ends with the listener and this light still off; restoring them falls to the
  // steps behind the buttons.
  g.EnvLight->SetEnabled(false);
}

// The engine dies on the road while the player still steers; then the driver's cutscene, and
// the truck limps on to the workshop with a lower engine note.
Sequence TruckPlayer::RepairShop() {
  GamePlay& g = *TruckRef;
  const int truck = session.truck;
  SetEngineVolumes(0);
  g.GameSounds[kBreakdownSound]->Play();
  g.Traffic[kL3BreakdownTraffic]->SetActive(false);
  g.trucktrailerLightsoff();
  g.Smoke[truck]->SetActive(true);
  // Drag 1 for 2 s leaves about e^-2, or 14%, of the speed if nothing drives the truck: 100 km/h
  // falls to roughly 14.
  Body().drag = kBreakdownDrag1;
  co_await Wait(kBreakdownRoll);

  // Without drag the truck keeps rolling on what speed is left, until the much stronger drag below
  // ends it.
  Body().drag = kDrivingDrag;
  co_await Wait(kBreakdownCoast);

  // This drag stays on through the whole driver's scene and holds the truck still; it is released
  // only in the last step.
  Body().drag = kBreakdownDrag2;
  co_await Wait(kBreakdownStop);

  g.Controls->SetActive(false);
  StopSound(kBreakdownSound);
  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  ListenerOn(false);
  g.Timelines[kBreakdownTimeline]->SetActive(true);
  g.RigCamera->SetActive(false);
  g.LevelCamera[kBreakdownCamera]->SetActive(true);
  g.DriverSceneL3[truck]->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kDriverScene);

  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  g.DriverSceneL3[truck]->SetActive(false);
  g.Controls->SetActive(true);
  g.Timelines[kBreakdownTimeline]->SetActive(false);
  g.LevelCamera[kBreakdownCamera]->SetActive(false);
  g.RigCamera->SetActive(true);
  g.BlackPanel->SetActive(false);
  VehicleController& kit = Kit();
  // Undoes the silence set at the start, but with pitch limits of 0.5 to 1, which last until
  // WorkshopScene raises them to 0.75 to 1.75.
  kit.idleEngineSoundVolume = kFullVolume;
  kit.maxEngineSoundVolume = kFullVolume;
  kit.maxEngineSoundPitch = kBrokenMaxPitch;
  kit.minEngineSoundPitch = kBrokenMinPitch;
  ListenerOn(true);
  Body().drag = kDrivingDrag;
  g.Arrows[kWorkshopArrow]->SetActive(true);
}

Sequence TruckPlayer::WorkshopScene() {
  GamePlay& g = *TruckRef;
  const int truck = session.truck;
  g.Controls->SetActive(false);
  g.BlackPanel->SetActive(true);
  SetEngineVolumes(0);
  co_await Wait(kCut);

  Body().interpolation = RigidbodyInterpolation::None;
  level::Pose(g.Players[truck], g.LevelPosition[kWorkshopTruckPose]);
  // Truck and trailer move with no wait in between, so no frame shows one at the workshop and the
  // other still on the road.
  level::Pose(g.Trailers[kL3Trailer], g.TrailerPosition[kWorkshopTrailerPose]);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
  g.Timelines[kWorkshopTimeline]->SetActive(true);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.LevelCamera[kWorkshopCamera]->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kWorkshopScene);

  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  g.AnimatedPersons[kWorkshopMechanics]->SetActive(false);
  g.Timelines[kWorkshopTimeline]->SetActive(false);
  // This smoke was lit by RepairShop and burns until here.
  g.Smoke[truck]->SetActive(false);
  g.LevelCamera[kWorkshopCamera]->SetActive(false);
  g.RigCamera->SetActive(true);
  g.BlackPanel->SetActive(false);
  Kit().maxEngineSoundPitch = kRepairedMaxPitch;
  Kit().minEngineSoundPitch = kRepairedMinPitch;
  ListenerOn(true);
  SetEngineVolumes(kFullVolume);
  // No drag is set in this sequence; this releases whatever hold was put on the truck before it
  // began.
  Body().drag = kDrivingDrag;
  g.Arrows[kL3DeliveryArrow]->SetActive(true);
  g.Startengine->SetActive(true);
}

// Skippable: GamePlay::Skip stops this sequence and sets the state of its last step itself.
Sequence TruckPlayer::L5Cutscene() {
  GamePlay& g = *TruckRef;
  SetEngineVolumes(0);
  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  g.trucktrailerLightsoff();
  g.WarehousePopulation[kL5WarehouseWorkers]->SetActive(false);
  g.Vehicles[kL5YardShunter]->SetActive(true);
  g.Vehicles[kL5Forklift]->SetActive(true);
  g.Timelines[kL5CutsceneTimeline]->SetActive(true);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.LevelCamera[kL5CutsceneCamera]->SetActive(true);
  g.BlackPanel->SetActive(false);
  // The button stays up through the closing cut, so a skip can stop the sequence in either of the
  // two waits that follow.
  g.skipBTNAd->SetActive(true);
  g.SkipinFewSeconds->SetActive(true);
  co_await Wait(kL5Cutscene);

  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  // A change to the state set from here on needs the same change in GamePlay::Skip, or skipping
  // and watching would end differently.
  g.Instructions[kL5Billboard]->SetActive(false);
  g.Timelines[kL5CutsceneTimeline]->SetActive(false);
  // Only the first camera is switched on in this sequence; clearing all three leaves none
  // competing with RigCamera, whichever shot came last.
  for (int c : {kL5CutsceneCamera, kL5CutsceneShot2Camera, kL5CutsceneShot3Camera})
    g.LevelCamera[c]->SetActive(false);
  g.Vehicles[kL5ParkedRig]->SetActive(false);
  ListenerOn(true);
  g.BlackPanel->SetActive(false);
  g.skipBTNAd->SetActive(false);
  g.SkipinFewSeconds->SetActive(false);
  g.RigCamera->SetActive(true);
  SetEngineVolumes(kFullVolume);
  Body().drag = kDrivingDrag;
  g.Controls->SetActive(true);
  g.Trailers[kL5Trailer]->SetActive(true);
  g.Arrows[kL5TrailerArrow]->SetActive(true);
  g.GameSounds[kDrivingSound]->Play();
}

// It neither stops the truck nor any other sequence; each entry runs one more.
Sequence TruckPlayer::fail() {
  GamePlay& g = *TruckRef;
  // The master volume is still 0 when the fail panel appears, as nothing here raises it again.
  AudioListener::SetVolume(0);
  g.Controls->SetActive(false);
  g.LoadingPanel->SetActive(true);
  co_await Wait(kFailCover);

  g.FailLevelInterstitials();
  // A fixed wait, not tied to the advert closing: the fail panel comes 4 + 2 = 6 s of game time
  // after entry.
  co_await Wait(kFailAdvert);

  g.LoadingPanel->SetActive(false);
  g.levelFail->SetActive(true);
}

}  // namespace truck
