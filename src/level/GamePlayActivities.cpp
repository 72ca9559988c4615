#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/HudSteps.h"
#include "level/SceneSteps.h"

namespace truck {

namespace {
constexpr double kMealTime = 7.5;  // s of the meal view

}  // namespace

// None of the activities has a guard: a missing camera or truck ends the operation where it
// fails (the button's call logs it).
void GamePlay::parking() {
  eatCam[Truck()]->SetActive(false);
  DriversOff();
  level::Body(Players[Truck()]).drag = level::kHeldDrag;
  parkingCam[Truck()]->SetActive(true);
  RigCamera->SetActive(false);
}

void GamePlay::parkEnd() {
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  parkingCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  DriversOn();
}

void GamePlay::eat() {
  eatMe_ = StartSequence(eatMe());
  DriversOff();
}

// The drivers stay hidden when the meal ends by itself; eatEnd or parkEnd shows them.
Sequence GamePlay::eatMe() {
  parkingCam[Truck()]->SetActive(false);
  level::Body(Players[Truck()]).drag = level::kHeldDrag;
  eatCam[Truck()]->SetActive(true);
  RigCamera->SetActive(false);
  co_await Wait(kMealTime);
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  eatCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  f0->SetActive(true);
  f1->SetActive(false);
}

// Stops a meal under way first, so its end step does not follow.
void GamePlay::eatEnd() {
  StopSequence(eatMe_);
  eatMe_ = {};
  DriversOn();
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  eatCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
}

void GamePlay::fuelFilled() { StartSequence(filling()); }

Sequence GamePlay::filling() { return level::FillGauge(slider, fuelFilling, decreaseAmount, duration); }

void GamePlay::Warning() {
  level::SetInteractable(warnBTN, false);
  StartSequence(warnMe());
}

Sequence GamePlay::warnMe() { return level::WarnSteps(warningPanel, warnBTN); }

void GamePlay::RegisterActivities(ClassBuilder<GamePlay>& c) {
  c.Op("parking", &GamePlay::parking);
  c.Op("parkEnd", &GamePlay::parkEnd);
  c.Op("eat", &GamePlay::eat);
  c.Op("eatEnd", &GamePlay::eatEnd);
  c.Op("fuelFilled", &GamePlay::fuelFilled);
  c.Op("Warning", &GamePlay::Warning);
}

}  // namespace truck
