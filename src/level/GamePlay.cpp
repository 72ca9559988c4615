/*
 * Holds the city controller's entry points and the table that binds its members by name. Awake
 * publishes the instance and switches the environment on, Start hands over to the level set-up,
 * and Update turns the skybox. The registration binds the data fields first, then passes the same
 * builder to the five Register functions, so the operations defined across the class's source
 * files end up on one component.
 */
#include "level/GamePlay.h"

#include "level/LevelSetup.h"

namespace truck {

void GamePlay::Awake() {
  // shared_from_this needs an object that a shared pointer already owns, so this cannot move into
  // a constructor. A later controller's Awake replaces the reference: the latest one wins.
  gamePlayInstance = Ref<GamePlay>(std::static_pointer_cast<GamePlay>(shared_from_this()));
  // The instance is already published at this point, so a failure on ENV does not keep other code
  // from finding the controller.
  Guarded([&] { ENV->SetActive(true); });
}

void GamePlay::Start() { SetUp(); }

// The speed is read from the field on each call, so a changed value takes effect with the next
// frame.
void GamePlay::Update() { level::RotateSkybox(RotateSpeed); }

void GamePlay::RegisterSetup(ClassBuilder<GamePlay>& c) {
  c.Op("AdjustCamera", &GamePlay::AdjustCamera);
}

// The strings are the names the scene data uses: when a member is renamed in C++, its string has
// to stay as it is. The list follows the header's order, which makes a forgotten field easy to
// spot.
TRUCK_REGISTER_COMPONENT(GamePlay, [](auto& c) {
  c.Instance("gamePlayInstance", &GamePlay::gamePlayInstance);
  c.Field("l5CutSceneTrigger", &GamePlay::l5CutSceneTrigger);
  c.Field("l1Trigger", &GamePlay::l1Trigger);
  c.Field("skipBTNAd", &GamePlay::skipBTNAd);
  c.Field("SkipinFewSeconds", &GamePlay::SkipinFewSeconds);
  c.Field("noInternetPanel", &GamePlay::noInternetPanel);
  c.Field("Player", &GamePlay::Player);
  c.Field("Firstperson", &GamePlay::Firstperson);
  c.Field("RigCanvas", &GamePlay::RigCanvas);
  c.Field("Pressurewasher", &GamePlay::Pressurewasher);
  c.Field("DirectionalLight", &GamePlay::DirectionalLight);
  c.Field("RigCamera", &GamePlay::RigCamera);
  c.Field("BlackPanel", &GamePlay::BlackPanel);
  c.Field("Startengine", &GamePlay::Startengine);
  c.Field("PausePanel", &GamePlay::PausePanel);
  c.Field("LevelCompletePanel", &GamePlay::LevelCompletePanel);
  c.Field("levelFail", &GamePlay::levelFail);
  c.Field("LoadingPanel", &GamePlay::LoadingPanel);
  c.Field("Controls", &GamePlay::Controls);
  c.Field("Cutscenepanel", &GamePlay::Cutscenepanel);
  c.Field("ENV", &GamePlay::ENV);
  c.Field("l5", &GamePlay::l5);
  c.Field("Levels", &GamePlay::Levels);
  c.Field("LevelPosition", &GamePlay::LevelPosition);
  c.Field("TrailerPosition", &GamePlay::TrailerPosition);
  c.Field("TrailerCOMs", &GamePlay::TrailerCOMs);
  c.Field("Trailers", &GamePlay::Trailers);
  c.Field("Traffic", &GamePlay::Traffic);
  c.Field("Timelines", &GamePlay::Timelines);
  c.Field("LevelCamera", &GamePlay::LevelCamera);
  c.Field("AttachmentPosition", &GamePlay::AttachmentPosition);
  c.Field("WarehousePopulation", &GamePlay::WarehousePopulation);
  c.Field("WalkingPopulation", &GamePlay::WalkingPopulation);
  c.Field("AnimatedPersons", &GamePlay::AnimatedPersons);
  c.Field("Checkpoints", &GamePlay::Checkpoints);
  c.Field("Instructions", &GamePlay::Instructions);
  c.Field("Arrows", &GamePlay::Arrows);
  c.Field("DestPositions", &GamePlay::DestPositions);
  c.Field("Vehicles", &GamePlay::Vehicles);
  c.Field("Items", &GamePlay::Items);
  c.Field("Buttons", &GamePlay::Buttons);
  c.Field("Particles", &GamePlay::Particles);
  c.Field("LevelSliders", &GamePlay::LevelSliders);
  c.Field("EnvParts", &GamePlay::EnvParts);
  c.Field("GameSounds", &GamePlay::GameSounds);
  c.Field("EnvLight", &GamePlay::EnvLight);
  c.Field("PointLight", &GamePlay::PointLight);
  c.Field("Animations", &GamePlay::Animations);
  c.Field("RotateSpeed", &GamePlay::RotateSpeed);
  c.Field("intensity", &GamePlay::intensity);
  c.Field("warningPanel", &GamePlay::warningPanel);
  c.Field("warnBTN", &GamePlay::warnBTN);
  c.Field("fuelFilling", &GamePlay::fuelFilling);
  c.Field("f0", &GamePlay::f0);
  c.Field("f1", &GamePlay::f1);
  c.Field("objects", &GamePlay::objects);
  // Scene data may replace the default of 6, and the volume buttons go on from the value held
  // here. The step and the volume limits are compile-time constants, so they have no entry.
  c.Field("currentIndex", &GamePlay::currentIndex);
  c.Field("slider", &GamePlay::slider);
  c.Field("decreaseAmount", &GamePlay::decreaseAmount);
  c.Field("duration", &GamePlay::duration);
  // An added truck needs an entry at the same position in each per-truck array from here on;
  // Drivers and Battiyan are the exceptions, as they are switched as whole lists.
  c.Field("Players", &GamePlay::Players);
  c.Field("MirrorCam", &GamePlay::MirrorCam);
  c.Field("parkingCam", &GamePlay::parkingCam);
  c.Field("eatCam", &GamePlay::eatCam);
  c.Field("TAudiolistener", &GamePlay::TAudiolistener);
  c.Field("Smoke", &GamePlay::Smoke);
  c.Field("DriverSceneL3", &GamePlay::DriverSceneL3);
  c.Field("RightMirror", &GamePlay::RightMirror);
  c.Field("LeftMirror", &GamePlay::LeftMirror);
  c.Field("HeadLights", &GamePlay::HeadLights);
  c.Field("LeftIndicator", &GamePlay::LeftIndicator);
  c.Field("RightIndicator", &GamePlay::RightIndicator);
  c.Field("BrakeLights", &GamePlay::BrakeLights);
  c.Field("WashingTruck", &GamePlay::WashingTruck);
  c.Field("SittingCompanions", &GamePlay::SittingCompanions);
  c.Field("Drivers", &GamePlay::Drivers);
  c.Field("Battiyan", &GamePlay::Battiyan);
  c.Field("Wipers", &GamePlay::Wipers);
  c.Field("truckCameraSettings", &GamePlay::truckCameraSettings);
  // A new operation needs its Op line in the Register function of its own concern and no change
  // here; a new concern needs a further call in this group.
  GamePlay::RegisterSetup(c);
  GamePlay::RegisterIntros(c);
  GamePlay::RegisterControls(c);
  GamePlay::RegisterFlows(c);
  GamePlay::RegisterActivities(c);
});

}  // namespace truck
