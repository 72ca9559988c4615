/*
 * Publishes the live offroad controller, hands start-up to SetUp, turns the sky after the frame's
 * updates, and describes the class to the component system. Registration ties string names to
 * members: fields so that scene data can fill them, operations so that they can be called by name.
 * The bindings for operations are spread over the concern files and brought together in one block
 * here, so a concern whose function is not called there has no operations.
 */
#include "level/OffroadGameplay.h"

#include "level/LevelSetup.h"

namespace truck {

// shared_from_this yields a pointer to a base type, hence the cast, and it needs the component to
// be owned by a shared_ptr already; it throws otherwise. An earlier value of `instance` is
// replaced without a check, so the last controller to wake is the one found.
void OffroadGameplay::Awake() {
  instance = Ref<OffroadGameplay>(std::static_pointer_cast<OffroadGameplay>(shared_from_this()));
}

void OffroadGameplay::Start() { SetUp(); }

// After every update, so the sky turns with the frame the camera ends on.
void OffroadGameplay::LateUpdate() { level::RotateSkybox(RotateSpeed); }

// Binds a set-up step that can be asked for by name; the lifecycle overrides are left out.
void OffroadGameplay::RegisterSetup(ClassBuilder<OffroadGameplay>& c) {
  c.Op("AdjustCamera", &OffroadGameplay::AdjustCamera);
}

TRUCK_REGISTER_COMPONENT(OffroadGameplay, [](auto& c) {
  // A static member has an ordinary address, not a pointer to member, so it is bound through
  // Instance instead of Field.
  c.Instance("instance", &OffroadGameplay::instance);
  c.Field("skipBTNAd", &OffroadGameplay::skipBTNAd);
  c.Field("SkipinFewSeconds", &OffroadGameplay::SkipinFewSeconds);
  c.Field("noInternetPanel", &OffroadGameplay::noInternetPanel);
  c.Field("TruckPlayer2", &OffroadGameplay::TruckPlayer2);
  c.Field("RigCanvas", &OffroadGameplay::RigCanvas);
  c.Field("DirectionalLight", &OffroadGameplay::DirectionalLight);
  c.Field("RigCamera", &OffroadGameplay::RigCamera);
  c.Field("BlackPanel", &OffroadGameplay::BlackPanel);
  c.Field("Startengine", &OffroadGameplay::Startengine);
  c.Field("PausePanel", &OffroadGameplay::PausePanel);
  c.Field("LevelCompletePanel", &OffroadGameplay::LevelCompletePanel);
  c.Field("levelFail", &OffroadGameplay::levelFail);
  c.Field("LoadingPanel", &OffroadGameplay::LoadingPanel);
  c.Field("Controls", &OffroadGameplay::Controls);
  c.Field("Cutscenepanel", &OffroadGameplay::Cutscenepanel);
  c.Field("Levels", &OffroadGameplay::Levels);
  c.Field("LevelPosition", &OffroadGameplay::LevelPosition);
  c.Field("TrailerPosition", &OffroadGameplay::TrailerPosition);
  c.Field("Trailers", &OffroadGameplay::Trailers);
  c.Field("Traffic", &OffroadGameplay::Traffic);
  // Not indexed by level number: the five intros use entries 0, 2, 5, 7 and 9, so reordering this
  // array breaks them.
  c.Field("Timelines", &OffroadGameplay::Timelines);
  c.Field("AttachmentPosition", &OffroadGameplay::AttachmentPosition);
  c.Field("WarehousePopulation", &OffroadGameplay::WarehousePopulation);
  c.Field("AnimatedPersons", &OffroadGameplay::AnimatedPersons);
  c.Field("Checkpoints", &OffroadGameplay::Checkpoints);
  c.Field("Arrows", &OffroadGameplay::Arrows);
  c.Field("Items", &OffroadGameplay::Items);
  c.Field("Goats", &OffroadGameplay::Goats);
  c.Field("Sparrow", &OffroadGameplay::Sparrow);
  c.Field("GameSounds", &OffroadGameplay::GameSounds);
  c.Field("EnvLight", &OffroadGameplay::EnvLight);
  // At the default 1.2 degrees/s a full turn of the sky takes 300 s.
  c.Field("RotateSpeed", &OffroadGameplay::RotateSpeed);
  c.Field("intensity", &OffroadGameplay::intensity);
  c.Field("T2Audiolistener", &OffroadGameplay::T2Audiolistener);
  c.Field("TruckPlayer", &OffroadGameplay::TruckPlayer);
  c.Field("CutsceneCamera", &OffroadGameplay::CutsceneCamera);
  c.Field("warningPanel", &OffroadGameplay::warningPanel);
  c.Field("warnBTN", &OffroadGameplay::warnBTN);
  c.Field("fuelFilling", &OffroadGameplay::fuelFilling);
  c.Field("f0", &OffroadGameplay::f0);
  c.Field("f1", &OffroadGameplay::f1);
  c.Field("objects", &OffroadGameplay::objects);
  c.Field("currentIndex", &OffroadGameplay::currentIndex);
  c.Field("slider", &OffroadGameplay::slider);
  c.Field("decreaseAmount", &OffroadGameplay::decreaseAmount);
  c.Field("duration", &OffroadGameplay::duration);
  // From here the per-truck arrays must share one order: truck 2 takes entry 2 of each.
  c.Field("Players", &OffroadGameplay::Players);
  c.Field("MirrorCam", &OffroadGameplay::MirrorCam);
  c.Field("parkingCam", &OffroadGameplay::parkingCam);
  c.Field("eatCam", &OffroadGameplay::eatCam);
  c.Field("TAudiolistener", &OffroadGameplay::TAudiolistener);
  c.Field("RightMirror", &OffroadGameplay::RightMirror);
  c.Field("LeftMirror", &OffroadGameplay::LeftMirror);
  c.Field("HeadLights", &OffroadGameplay::HeadLights);
  c.Field("LeftIndicator", &OffroadGameplay::LeftIndicator);
  c.Field("RightIndicator", &OffroadGameplay::RightIndicator);
  c.Field("BrakeLights", &OffroadGameplay::BrakeLights);
  c.Field("SittingCompanions", &OffroadGameplay::SittingCompanions);
  c.Field("Drivers", &OffroadGameplay::Drivers);
  c.Field("Battiyan", &OffroadGameplay::Battiyan);
  c.Field("Wipers", &OffroadGameplay::Wipers);
  c.Field("truckCameraSettings", &OffroadGameplay::truckCameraSettings);
  OffroadGameplay::RegisterSetup(c);
  OffroadGameplay::RegisterIntros(c);
  OffroadGameplay::RegisterControls(c);
  OffroadGameplay::RegisterFlows(c);
  OffroadGameplay::RegisterActivities(c);
});

}  // namespace truck
