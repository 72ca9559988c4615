#include "level/ButtonsControl.h"

#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/LevelSetup.h"
#include "missions/TruckPlayer.h"
#include "platform/Audio.h"

namespace truck {

using namespace cityscene;

namespace {
// s: the spray settles behind the cover, the clean truck is shown, the cover falls again, and
// the loading cover stands before the level-complete panel.
constexpr double kCoverTime = 2;
constexpr double kShowTime = 7;
constexpr double kFadeTime = 1.5;
constexpr double kLoadingTime = 5;
}  // namespace

// No guard: a missing object ends the finish where it fails, with an error log.
void ButtonsControl::LevelComplete() {
  GamePlay& level = *ButtonRef;
  level.BlackPanel->SetActive(true);
  level.GameSounds[kWashSound]->Stop();
  WashingParticles->SetActive(false);
  for (int i = 0; i < kWashButtonCount; ++i) level.Buttons[i]->SetActive(false);
  StartSequence(Complete());
}

Sequence ButtonsControl::Complete() {
  co_await Wait(kCoverTime);
  {
    GamePlay& level = *ButtonRef;
    level.Pressurewasher->SetActive(false);
    level.LevelCamera[kWashCamera]->SetActive(true);
    level.Particles[kWashSparkle]->SetActive(true);
    level.Timelines[kWashTimeline]->SetActive(true);
    level::SwapBodyMaterial(*Truck, PlayerClean);
    // The truck washed is the one driven, in its own paint, whichever truck it is.
    if (TruckPlayer* driven = TruckPlayer::instance.get()) driven->WashBody();
    level.BlackPanel->SetActive(false);
    GameObject& firstPerson = *level.Firstperson;
    level::Require<Camera>(firstPerson, "Camera").SetEnabled(false);
    level::Require<AudioListener>(firstPerson, "AudioListener").SetEnabled(false);
  }
  co_await Wait(kShowTime);
  ButtonRef->BlackPanel->SetActive(true);
  co_await Wait(kFadeTime);
  {
    GamePlay& level = *ButtonRef;
    level.Timelines[kWashTimeline]->SetActive(false);
    level.LevelCamera[kWashCamera]->SetActive(false);
    level.TAudiolistener[session.truck]->SetEnabled(true);
    level.BlackPanel->SetActive(false);
    level.LoadingPanel->SetActive(true);
  }
  co_await Wait(kLoadingTime);
  ButtonRef->LoadingPanel->SetActive(false);
  ButtonRef->LevelCompletePanel->SetActive(true);
}

TRUCK_REGISTER_COMPONENT(ButtonsControl, [](auto& c) {
  c.Field("ButtonRef", &ButtonsControl::ButtonRef);
  c.Field("Truck", &ButtonsControl::Truck);
  c.Field("WashingParticles", &ButtonsControl::WashingParticles);
  c.Field("PlayerClean", &ButtonsControl::PlayerClean);
  c.Op("LevelComplete", &ButtonsControl::LevelComplete);
});

}  // namespace truck
