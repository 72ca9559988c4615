#include "core/Session.h"
#include "level/HudSteps.h"
#include "level/OffroadGameplay.h"
#include "level/SceneSteps.h"
#include "platform/Log.h"

namespace truck {

namespace {
constexpr double kMealTime = 7.5;  // s of the meal view

}  // namespace

// Parking holds the truck the scene data names in `TruckPlayer`; the meal holds the garage's.
// No activity has a guard: a failure ends the operation where it fails (the button's call logs
// it).
Rigidbody& OffroadGameplay::ParkedBody() const {
  return level::Require<Rigidbody>(TruckPlayer->gameObject(), "Rigidbody");
}

void OffroadGameplay::parking() {
  eatCam[Truck()]->SetActive(false);
  ParkedBody().drag = level::kHeldDrag;
  parkingCam[Truck()]->SetActive(true);
  RigCamera->SetActive(false);
  DriversOff();
}

void OffroadGameplay::parkEnd() {
  ParkedBody().drag = level::kReleasedDrag;
  parkingCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  DriversOn();
}

// Offroad switches the cameras here; the sequence only waits and restores.
void OffroadGameplay::eat() {
  parkingCam[Truck()]->SetActive(false);
  level::Body(Players[Truck()]).drag = level::kHeldDrag;
  eatCam[Truck()]->SetActive(true);
  RigCamera->SetActive(false);
  DriversOff();
  eatMe_ = StartSequence(eatMe());
}

// The drivers stay hidden when the meal ends by itself; eatEnd or parkEnd shows them.
Sequence OffroadGameplay::eatMe() {
  co_await Wait(kMealTime);
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  eatCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  f0->SetActive(true);
  f1->SetActive(false);
}

// Stops a meal under way first, so its end step does not follow.
void OffroadGameplay::eatEnd() {
  StopSequence(eatMe_);
  eatMe_ = {};
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  eatCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  DriversOn();
}

// An empty tank has nothing to lower.
void OffroadGameplay::fuelFilled() {
  if (slider->value() > 0)
    StartSequence(filling());
  else
    Log::Info("fuel");
}

Sequence OffroadGameplay::filling() {
  return level::FillGauge(slider, fuelFilling, decreaseAmount, duration);
}

void OffroadGameplay::Warning() {
  level::SetInteractable(warnBTN, false);
  StartSequence(warnMe());
}

Sequence OffroadGameplay::warnMe() { return level::WarnSteps(warningPanel, warnBTN); }

void OffroadGameplay::RegisterActivities(ClassBuilder<OffroadGameplay>& c) {
  c.Op("parking", &OffroadGameplay::parking);
  c.Op("parkEnd", &OffroadGameplay::parkEnd);
  c.Op("eat", &OffroadGameplay::eat);
  c.Op("eatEnd", &OffroadGameplay::eatEnd);
  c.Op("fuelFilled", &OffroadGameplay::fuelFilled);
  c.Op("Warning", &OffroadGameplay::Warning);
}

}  // namespace truck
