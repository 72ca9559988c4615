#pragma once
// Cruise control of the player's truck: set at the speed it is doing, it works the throttle to
// hold that speed until any brake (pedal or handbrake), the engine going off or reverse lets it
// go. The driver's own throttle still counts when it asks for more.
namespace truck {

struct DriverInput;

class CruiseControl {
 public:
  static constexpr float kMinSpeed = 10;  // km/h: slower than this it does not engage
  static constexpr float kGain = 0.15f;   // throttle per km/h under the set speed
  static constexpr float kTrim = 0.02f;   // throttle per km/h·s of lasting shortfall

  // Engages at `kmh` (false when too slow); a second engage while set releases.
  bool Engage(float kmh);
  void Release();
  bool engaged() const { return engaged_; }
  float setSpeed() const { return setSpeed_; }  // km/h

  // One physics step of the player's input at `kmh`; `canDrive` is false with the engine off or
  // in reverse.
  void Apply(DriverInput& in, float kmh, bool canDrive, float dt);

 private:
  bool engaged_ = false;
  float setSpeed_ = 0;
  float trim_ = 0;  // [0, 1]: the throttle that holds the speed against road and air
};

}  // namespace truck
