/*
 * Publishes the city controller through a static reference, switches the environment on and turns
 * the skybox each frame. Register ties the names used in scene data to the members, the shared
 * ones first through PlayLevel.
 */
#include "level/GamePlay.h"

#include "core/Session.h"
#include "level/LevelSetup.h"

namespace truck {

GamePlay::GamePlay() : PlayLevel(kCityMode) {}

void GamePlay::Awake() {
  // Done here and not in the constructor, because shared_from_this needs a shared_ptr that already
  // owns the object.
  gamePlayInstance = Ref<GamePlay>(std::static_pointer_cast<GamePlay>(shared_from_this()));
  Guarded([&] { ENV->SetActive(true); });
}

void GamePlay::Update() { level::RotateSkybox(RotateSpeed); }

void GamePlay::Register(ClassBuilder<GamePlay>& c) {
  c.Instance("gamePlayInstance", &GamePlay::gamePlayInstance);
  PlayLevel::RegisterShared(c);
  c.Field("l5CutSceneTrigger", &GamePlay::l5CutSceneTrigger);
  c.Field("l1Trigger", &GamePlay::l1Trigger);
  c.Field("Player", &GamePlay::Player);
  c.Field("Firstperson", &GamePlay::Firstperson);
  c.Field("Pressurewasher", &GamePlay::Pressurewasher);
  c.Field("ENV", &GamePlay::ENV);
  c.Field("l5", &GamePlay::l5);
  // Two markers per trailer: the third level uses slots 4 and 5, the second of them being where
  // the first moves once coupled.
  c.Field("TrailerCOMs", &GamePlay::TrailerCOMs);
  c.Field("LevelCamera", &GamePlay::LevelCamera);
  c.Field("WalkingPopulation", &GamePlay::WalkingPopulation);
  c.Field("Instructions", &GamePlay::Instructions);
  c.Field("DestPositions", &GamePlay::DestPositions);
  c.Field("Vehicles", &GamePlay::Vehicles);
  c.Field("Buttons", &GamePlay::Buttons);
  c.Field("Particles", &GamePlay::Particles);
  c.Field("LevelSliders", &GamePlay::LevelSliders);
  c.Field("EnvParts", &GamePlay::EnvParts);
  c.Field("PointLight", &GamePlay::PointLight);
  // Holds Animator references, unlike the arrays of plain objects around it.
  c.Field("Animations", &GamePlay::Animations);
  c.Field("Smoke", &GamePlay::Smoke);
  c.Field("DriverSceneL3", &GamePlay::DriverSceneL3);
  c.Field("WashingTruck", &GamePlay::WashingTruck);
}

TRUCK_REGISTER_COMPONENT(GamePlay, [](auto& c) { GamePlay::Register(c); });

}  // namespace truck
