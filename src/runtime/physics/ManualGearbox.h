#pragma once
// The player's gearbox shifted by hand: R, N and the forward gears, one step per shift, with no
// clutch pedal. In gear the road turns the engine, so below idle it stalls (dropping to neutral so
// the engine button starts it again); first and reverse are the pull-away gears where the kit's
// clutch slips, so they never stall.
namespace truck {

class VehicleController;

class ManualGearbox {
 public:
  static constexpr float kStillSpeed = 1;  // km/h: slower than this, reverse may be selected

  // The box of `v` when it is the player's, set to manual and not on the autopilot.
  static ManualGearbox* Of(VehicleController& v);
  // Whether an engine turned at `roadRPM` by the road in `gear` (-1 R, 0 N, 1 ..) stalls
  // against `idleRPM`.
  static bool Stalls(int gear, float roadRPM, float idleRPM);

  bool manual() const { return manual_; }
  void SetManual(bool manual);
  void Shift(int steps) { pending_ += steps; }  // + up, - down; taken at the next step

  // One physics step of `v` at `kmh`: the pending shifts move its gear, within R .. top.
  void Select(VehicleController& v, float kmh);
  // After the kit's engine model: neutral drives nothing and revs free; a stall kills the engine.
  void Govern(VehicleController& v, float& wheelTorque, float& engineBrake, float roadRPM, float pedal);

 private:
  void Stall(VehicleController& v);
  bool manual_ = false;
  int pending_ = 0;
};

}  // namespace truck
