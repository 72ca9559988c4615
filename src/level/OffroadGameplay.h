#pragma once
// The offroad level controller: the same role as GamePlay for the offroad scene (slots:
// OffroadSceneSlots.h), whose third level drives a fixed truck (`TruckPlayer2`) instead of the
// garage's.
//
// What it shares with the city controller is PlayLevel's. Here: OffroadGameplay.cpp and
// OffroadGameplaySetup.cpp (set-up, per-frame work), OffroadGameplayIntros.cpp (the intros and
// what a skip leaves), OffroadGameplayControls.cpp (the engine, the music, the fixed truck's
// holds).
#include "level/PlayLevel.h"
#include "platform/VehicleKit.h"

namespace truck {

class OffroadGameplay : public PlayLevel {
 public:
  // The controller of the loaded offroad scene; empty once that scene is unloaded.
  static inline Ref<OffroadGameplay> instance;
  using offroadCameraSettings = ::truck::CameraSettings;
  OffroadGameplay();

  // ---- Offroad's own fields (the shared ones are PlayLevel's) ----
  Ref<GameObject> TruckPlayer2;  // the fixed truck of the third level
  Array<Ref<GameObject>> Goats;
  Array<Ref<GameObject>> Sparrow;
  // The fixed truck's listener, the truck whose torque the first intro sets and whose body
  // parking holds, and the intro cameras.
  Ref<AudioListener> T2Audiolistener;
  Ref<VehicleController> TruckPlayer;
  Array<Ref<Camera>> CutsceneCamera;

  // ---- Set-up (OffroadGameplay.cpp, OffroadGameplaySetup.cpp) ----
  void Awake() override;
  void LateUpdate() override;

  // ---- Skipping, the engine and the music ----
  void Skip() override;
  void skippi();
  void KillEngine() override;
  void StartEngine() override;
  void MusicON();
  void MusicOff();
  void fuelFilled() override;

  static void Register(ClassBuilder<OffroadGameplay>& c);

 protected:
  void SetUp() override;
  void HoldTrucks(float drag) override;
  Rigidbody& ParkedBody() const override;  // the body of `TruckPlayer`

 private:
  // The intros of the five levels, started by the set-up's per-level table.
  Sequence Level1();
  Sequence Level2();
  Sequence Level3();
  Sequence Level4();
  Sequence Level5();
  void SetUpLevel(int level, int truck);
};

}  // namespace truck
