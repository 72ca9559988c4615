#pragma once
// The vehicle kit: drivable trucks on raycast wheels, trailers coupled at the kingpin, the
// driver-input channel, an autopilot that follows waypoints, and the vehicle camera rig.
//
// A truck is an object with a Rigidbody, its colliders, 4 to 10 WheelCollider children and a
// VehicleController. A trailer is an object with a Rigidbody, colliders, wheels and a
// VehicleTrailer; its Joint takes the truck's body as connected body while it is coupled.
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"

namespace truck {

class VehicleTrailer;
class WheelCollider;

// What a driver asks of a vehicle for one physics step.
struct DriverInput {
  float throttle = 0;   // [0, 1]
  float brake = 0;      // [0, 1]
  float steer = 0;      // [-1, 1], + is right
  float handbrake = 0;  // [0, 1]
};

enum class MobileControlType { TouchScreen = 0, SteeringWheel = 2 };

enum class GearboxType { Automatic = 0, Manual = 1 };

enum class CameraMode { ThirdPerson = 0, FirstPerson = 1, Wheel = 2, Fixed = 3, Cinematic = 4, Top = 5 };
constexpr int kCameraModeCount = 6;

// The kit controller of one vehicle.
class VehicleController : public Component {
 public:
  // --- engine and drive ---
  // A diesel engine with a torque curve and an automatic gearbox. Game code changes
  // `engineTorque` and `maxspeed` at any time; they take effect at the next physics step.
  bool engineRunning = false;       // no drive force while off
  float engineTorque = 400;         // N·m: peak of the torque curve, which scales with it
  float driveRatio = 40;            // gearbox and axle in first gear, engine to driven wheels
  // Forward gears as shares of the first gear's ratio, lowest first.
  std::vector<float> gearRatios{1.0f, 0.75f, 0.57f, 0.43f, 0.32f, 0.24f};
  float firstGearTopSpeed = 30;     // km/h at maxEngineRPM in first gear (the others scale)
  float shiftTime = 0.25f;          // s without drive while the gearbox changes gear
  // Off the throttle in gear: share of the gear's peak drive held back at maxEngineRPM; it falls
  // with the engine speed, which never drops below idle while the clutch is in.
  float engineBraking = 0.6f;
  float maxspeed = 100;             // km/h; the drive force fades out over the last 2 %
  float speedLimiter = 0;           // km/h: the road limiter, below any maxspeed set; 0 for none
  float maxReverseSpeed = 12;       // km/h, the same fade
  float reverseEngageTime = 0.3f;   // s of brake held at a standstill before reverse engages
  float brakeTorque = 3000;         // N·m per wheel at full brake (about 0.5 g for the truck)
  float handbrakeTorque = 40000;    // N·m per driven wheel at full handbrake
  float rollingResistance = 0.007f; // share of the weight (truck tyres on asphalt)
  float dragArea = 6;               // m², drag coefficient times frontal area
  // Wheels that drive and wheels that steer, by index among the WheelCollider children in
  // hierarchy order. Empty: wheels behind the centre drive, wheels ahead of it steer.
  std::vector<int> driveWheels;
  std::vector<int> steerWheels;

  // --- steering ---
  float steerAngle = 40;                    // degrees at standstill
  float highspeedsteerAngle = 15;           // degrees at and above the speed below
  float highspeedsteerAngleAtspeed = 100;   // km/h
  // At speed the lock also keeps the sideways acceleration of a turn under this (m/s², 0: off).
  float steerLateralLimit = 0;
  // Lock at standstill while a trailer is coupled, degrees (0: steerAngle): the trailer's front
  // corners must clear the cab.
  float towingSteerAngle = 0;

  // --- engine sound ---
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float maxEngineSoundVolume = 1;
  float idleEngineSoundVolume = 1;
  float minEngineRPM = 700, maxEngineRPM = 2200;
  // The looping engine sound; its pitch and volume follow the engine each frame. May be empty.
  Ref<AudioSource> engineSound;
  // The truck's own horn, looped while sounded at `hornPitch` (each truck its note). May be empty.
  Ref<AudioSource> hornSound;
  float hornPitch = 1;

  // --- cab ---
  Vec3 driverSeat{-0.55f, 2.4f, 2.3f};  // the driver's eye point, local m (the in-cab view)

  // --- trailer ---
  Vec3 trailerHitch{0, 1.3f, -2.5f};   // the fifth wheel, local m
  Ref<VehicleTrailer> attachedTrailer;  // empty when none is coupled

  // What drives the vehicle this step. The player vehicle copies the kit's driver input into
  // it each step unless an enabled Autopilot on the same object writes it instead.
  DriverInput input;

  void StartEngine();
  void KillEngine();
  void ToggleEngine();
  // Sounds the horn while `on` (runtime/physics/VehicleHorn.cpp).
  void SoundHorn(bool on);
  bool hornSounding() const;
  bool HasTrailer() const { return attachedTrailer.IsSet(); }
  // Uncouples the attached trailer: frees its joint and clears attachedTrailer.
  void DetachTrailer();

  // --- state ---
  float speed() const;  // km/h along the vehicle's forward axis, signed
  float currentSteerAngle() const { return currentSteerAngle_; }  // degrees
  float steerLock() const { return steerLock_; }  // degrees: full steer at the present speed
  float engineRPM() const { return engineRPM_; }
  // The gear engaged: 1 to gearRatios.size() forward, -1 reverse, 0 neutral (manual box only).
  int gear() const { return neutral_ ? 0 : reverse_ ? -1 : gear_ + 1; }
  bool reversing() const { return reverse_; }
  // Parked: standing with nothing pressed, held by the kit (a coupled trailer's brakes hold too).
  bool parked() const { return parked_; }
  // What the engine sound source plays: pitch in [min, max] pitch, volume between the idle
  // and the maximum volume (0 while the engine is off).
  float engineSoundPitch() const { return soundPitch_; }
  float engineSoundVolume() const { return soundVolume_; }
  Vec3 hitchWorldPosition() const;
  // The wheels it drives, in hierarchy order (those not destroyed).
  std::vector<WheelCollider*> wheels() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  friend class ManualGearbox;  // drives gear_, reverse_ and neutral_ when the driver shifts
  // What the engine and pedals ask of the wheels for one step, N·m.
  struct Drive {
    float wheelTorque = 0;  // drive over all driven wheels, - backwards
    float engineBrake = 0;  // off-throttle hold over the driven wheels
    float brake = 0;        // per wheel, from the brake pedal
    float hand = 0;         // per driven wheel, from the handbrake
  };
  void FindWheels();
  bool GatherWheels(std::vector<WheelCollider*>& out);
  void TakeDriverInput(float kmh, float dt);
  void Steer(float absKmh);
  Drive Engine(float kmh, float dt);
  // Sets each wheel's torques and steering; true when any wheel touches the ground.
  bool ApplyToWheels(const std::vector<WheelCollider*>& wheels, Rigidbody& rb, const Drive& d, float absKmh, float dt);
  void SelectGear(float kmh, float throttle, float brake, float handbrake, float dt);
  float TopSpeedInGear(int gear) const;  // km/h at maxEngineRPM
  std::vector<Ref<WheelCollider>> wheels_;  // handles: a wheel may be destroyed on its own
  std::vector<bool> drives_, steers_;
  float currentSteerAngle_ = 0, engineRPM_ = 0;
  int gear_ = 0;             // index into gearRatios
  bool reverse_ = false;
  bool neutral_ = false;
  float shiftLeft_ = 0;      // s until the gear change ends
  float reverseHeld_ = 0;    // s the brake has been held at a standstill
  float soundPitch_ = 0, soundVolume_ = 0;
  float steerLock_ = 0;
  float wheelbase_ = 0;      // m from the steered axle to the middle of the others
  bool parked_ = false;
};

// A trailer. It couples itself when a truck's hitch comes within `couplingDistance` of the
// kingpin (and not again until the two have been apart after an uncoupling).
class VehicleTrailer : public Component {
 public:
  Vec3 kingpin{0, 1.3f, 5};         // local m
  float couplingDistance = 0.5f;    // m
  bool autoCouple = true;
  // Centre-of-mass marker: when it is moved, the trailer's centre of mass follows it.
  Ref<GameObject> COM;

  Ref<VehicleController> attachedVehicle;  // the truck it is coupled to
  // Its brakes work with the truck's brake pedal while coupled, so the combination stops as
  // the truck does alone.
  float brakeTorque = 3300;  // N·m per wheel at full brake
  float rollingResistance = 0.007f;  // share of its weight

  void AttachTo(VehicleController& truck);
  void Detach();
  bool IsAttached() const { return attachedVehicle.IsSet(); }
  Vec3 kingpinWorldPosition() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  Joint& EnsureJoint();
  void Brake();
  std::vector<Ref<WheelCollider>> wheels_;
  unsigned long long comVersion_ = ~0ull;
  Vec3 comLocal_{};
  bool waitForApart_ = false;
};

// Drives its vehicle along waypoints by writing the vehicle's input each physics step: it
// steers at the next waypoint, slows ahead of corners and for the end of the route, and holds
// the vehicle on brake and handbrake once the last waypoint is reached.
class Autopilot : public Component {
 public:
  Array<Ref<GameObject>> waypoints;  // followed in order (their world positions)
  bool loop = false;
  float targetSpeed = 30;    // km/h on straights
  float cornerSpeed = 12;    // km/h through a 90-degree turn
  float reachDistance = 6;   // m: a waypoint counts as reached within this distance
  int currentWaypoint = 0;
  // --- tuning ---
  float steerGain = 1;                  // steer per (heading error / the vehicle's lock at its speed)
  float throttleGain = 0.15f;           // throttle per km/h below the wanted speed
  float brakeGain = 0.08f;              // brake per km/h above it
  float brakingDeceleration = 1.5f;     // m/s² planned when slowing for a corner or the end
  float brakingMargin = 8;              // m added to the braking distance before a corner
  float offCourseAngle = 20;            // degrees of heading error before it slows down
  float offCourseFullAngle = 80;        // degrees at which it slows the most
  float offCourseSlowdown = 0.6f;       // share of the speed taken off when far off course
  float arrivalSpeed = 3;               // km/h at which it rolls into the last waypoint

  // A route of plain positions (used when `waypoints` is empty).
  void SetRoute(std::vector<Vec3> points);
  bool finished() const { return finished_; }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool Point(int index, Vec3& out) const;
  int Count() const;
  std::vector<Vec3> route_;
  bool finished_ = false;
};

// The camera rig's kit component: follows its target vehicle in one of six modes and moves the
// rig's object; the rendering camera is among the rig's children.
class VehicleCamera : public Component {
 public:
  Ref<VehicleController> playerCar;
  CameraMode cameraMode = CameraMode::ThirdPerson;
  // With it on, the first-person view is the in-cab view from the vehicle's `driverSeat`
  // through the windscreen; off, it is the view from `hoodCameraPosition` on the cab roof.
  bool useHoodCameraMode = true;
  float TPSDistance = 12;         // m behind the target
  float TPSHeight = 4;            // m above it
  float TPSPitchAngle = 7;        // degrees, + looks down
  float TPSTrailerDistance = 12;  // m further back while a trailer is coupled
  float TPSTrailerHeight = 3;     // m higher while a trailer is coupled
  float pivotHeight = 5;          // m above the target: where the clearance cast starts
  float clearanceRadius = 0.4f;   // m kept between the camera and any solid
  float clearanceEaseRate = 2;    // 1/s: how fast the view backs out again once a solid has gone
  // The player's camera sensitivity (settings file): a factor on the follow and orbit rates.
  static inline float sensitivity = 1;
  float cabPitchAngle = 4;        // degrees, + looks down, in the in-cab view
  Vec3 hoodCameraPosition{0, 3.4f, 2.8f};  // local to the vehicle, m
  Vec3 wheelCameraPosition{1.6f, 0.8f, 1.5f};
  Vec3 fixedCameraOffset{5, 2, 25};  // m right, up and ahead of the target where it waits
  float fixedCameraRange = 60;    // m: farther than this, the fixed view moves ahead again
  float cinematicRadius = 16;     // m
  float cinematicHeight = 5;      // m
  float cinematicRate = 12;       // degrees/s round the target
  float topCameraHeight = 40;     // m
  float followRate = 6;           // 1/s, how fast the third-person view swings behind

  // Sets the target and makes it the kit's current player vehicle.
  void SetTarget(VehicleController* vehicle);
  // Switches to the next of the six modes (after top comes third-person).
  void ChangeCamera();
  void ChangeCamera(CameraMode mode);
  // The rendering camera: the first Camera among the rig's children (active or not), or nullptr.
  Camera* renderingCamera() const;
  // Its object; without a Camera, the rig's first child; nullptr when the rig has no children.
  GameObject* renderingCameraObject() const;

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(bool snap);
  // `desired` pulled in towards `pivot` so that it is clear of every solid but the target.
  Vec3 Clear(const Vec3& pivot, const Vec3& desired) const;
  // The same for a view that moves on: pulled in at once, eased back out (the share of the way
  // out it may take is kept from frame to frame).
  Vec3 EaseClear(const Vec3& pivot, const Vec3& desired, float dt, bool snap);
  Vec3 fixedPoint_{};
  float orbit_ = 0;
  float yaw_ = 0;
  bool placed_ = false;
  float reach_ = 1;  // share of the way from the pivot out to the wanted place
};

// Kit-wide state of the running game: the current player vehicle, the mobile control type and
// the driver-input channel (scripts, keyboard, controller and on-screen controls write it).
namespace VehicleKit {
VehicleController* PlayerVehicle();
void SetPlayerVehicle(VehicleController* vehicle);
MobileControlType mobileControlType();
void SetMobileControlType(MobileControlType type);
const DriverInput& driverInput();
void SetDriverInput(const DriverInput& input);
// The kit camera of the scene (the first enabled one), or nullptr.
VehicleCamera* Camera();
// Cruise control of the player vehicle (runtime/physics/CruiseControl.h): sets it at the present
// speed, or releases it when set; true when it is set afterwards.
bool ToggleCruise();
bool CruiseEngaged();
float CruiseSpeed();  // km/h it holds
// The player vehicle's gearbox (runtime/physics/ManualGearbox.h): automatic, or shifted by the
// driver one gear at a time (R, N, 1 .. top); the autopilot always drives it as automatic.
GearboxType gearbox();
void SetGearbox(GearboxType type);
void ShiftUp();
void ShiftDown();
}  // namespace VehicleKit

}  // namespace truck
