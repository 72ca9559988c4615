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

enum class CameraMode { ThirdPerson = 0, FirstPerson = 1, Wheel = 2, Fixed = 3, Cinematic = 4, Top = 5 };
constexpr int kCameraModeCount = 6;

// The kit controller of one vehicle.
class VehicleController : public Component {
 public:
  // --- engine and drive ---
  bool engineRunning = false;       // no drive force while off
  float engineTorque = 400;         // N·m at the engine
  float driveRatio = 30;            // gearbox and axle, engine to driven wheels
  float maxspeed = 100;             // km/h; the drive force fades out over the last 2 %
  float brakeTorque = 30000;        // N·m per wheel at full brake
  float handbrakeTorque = 40000;    // N·m per driven wheel at full handbrake
  float rollingResistance = 0.012f; // share of the weight
  float dragArea = 6;               // m², drag coefficient times frontal area
  // Wheels that drive and wheels that steer, by index among the WheelCollider children in
  // hierarchy order. Empty: wheels behind the centre drive, wheels ahead of it steer.
  std::vector<int> driveWheels;
  std::vector<int> steerWheels;

  // --- steering ---
  float steerAngle = 40;                    // degrees at standstill
  float highspeedsteerAngle = 15;           // degrees at and above the speed below
  float highspeedsteerAngleAtspeed = 100;   // km/h

  // --- engine sound ---
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float maxEngineSoundVolume = 1;
  float idleEngineSoundVolume = 1;
  float minEngineRPM = 700, maxEngineRPM = 2200;
  // The looping engine sound; its pitch and volume follow the engine each frame. May be empty.
  Ref<AudioSource> engineSound;

  // --- trailer ---
  Vec3 trailerHitch{0, 1.3f, -2.5f};   // the fifth wheel, local m
  Ref<VehicleTrailer> attachedTrailer;  // empty when none is coupled

  // What drives the vehicle this step. The player vehicle copies the kit's driver input into
  // it each step unless an enabled Autopilot on the same object writes it instead.
  DriverInput input;

  void StartEngine();
  void KillEngine();
  void ToggleEngine();
  bool HasTrailer() const { return attachedTrailer.IsSet(); }
  // Uncouples the attached trailer: frees its joint and clears attachedTrailer.
  void DetachTrailer();

  // --- state ---
  float speed() const;  // km/h along the vehicle's forward axis, signed
  float currentSteerAngle() const { return currentSteerAngle_; }  // degrees
  float engineRPM() const { return engineRPM_; }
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
  void FindWheels();
  std::vector<Ref<WheelCollider>> wheels_;  // handles: a wheel may be destroyed on its own
  std::vector<bool> drives_, steers_;
  float currentSteerAngle_ = 0, engineRPM_ = 0;
  float soundPitch_ = 0, soundVolume_ = 0;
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

  void AttachTo(VehicleController& truck);
  void Detach();
  bool IsAttached() const { return attachedVehicle.IsSet(); }
  Vec3 kingpinWorldPosition() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  Joint& EnsureJoint();
  unsigned long long comVersion_ = ~0ull;
  Vec3 comLocal_{};
  bool waitForApart_ = false;
};

// Drives its vehicle along waypoints by writing the vehicle's input each physics step.
class Autopilot : public Component {
 public:
  Array<Ref<GameObject>> waypoints;  // followed in order (their world positions)
  bool loop = false;
  float targetSpeed = 30;    // km/h on straights
  float cornerSpeed = 12;    // km/h through a 90-degree turn
  float reachDistance = 6;   // m: a waypoint counts as reached within this distance
  int currentWaypoint = 0;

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
  bool useHoodCameraMode = true;  // the first-person view is the in-cab (hood) view
  float TPSDistance = 12;         // m behind the target
  float TPSHeight = 4;            // m above it
  float TPSPitchAngle = 7;        // degrees, + looks down
  Vec3 hoodCameraPosition{0, 2.6f, 1.8f};  // local to the vehicle, m
  Vec3 wheelCameraPosition{1.6f, 0.8f, 1.5f};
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
  Vec3 fixedPoint_{};
  float orbit_ = 0;
  float yaw_ = 0;
  bool placed_ = false;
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
}  // namespace VehicleKit

}  // namespace truck
