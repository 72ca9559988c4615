// The vehicle kit: the controller of a vehicle and the kit-wide state.
#include "platform/VehicleKit.h"

#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/VehicleKitMath.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck {

namespace kit {

// The wheel friction stops a vehicle's own mass only (Bullet's raycast wheels know nothing of a
// coupled trailer): whatever slow motion is left when a held vehicle (near) stands is taken out
// by a force no larger than its brakes could give.
constexpr float kHoldSpeed = 0.15f;  // m/s
constexpr float kHoldSpin = 0.05f;   // rad/s about the upright
void HoldStill(Rigidbody& rb, float maxForce, float dt) {
  const Vec3 v = rb.velocity();
  const Vec3 flat{v.x, 0, v.z};
  const float speed = flat.Length();
  if (speed < 1e-5f || speed > kHoldSpeed || dt <= 0 || maxForce <= 0) return;
  const float force = std::min(maxForce, std::max(rb.mass, 1e-3f) * speed / dt);
  rb.AddForce(flat * (-force / speed));
  // Braked wheels hold the heading too: a slow turn about the upright (a trailer pivoting on
  // its legs) is stopped with the creep.
  const Vec3 w = rb.angularVelocity();
  if (std::fabs(w.y) > 1e-4f && std::fabs(w.y) < kHoldSpin) rb.SetAngularVelocity({w.x, 0, w.z});
}

// Walks the tree depth first, and that order gives the wheel indices that driveWheels and
// steerWheels refer to. A child with its own rigidbody is skipped with all below it, because its
// wheels carry another body; the root is exempt, as the vehicle itself has one.
void CollectWheels(GameObject& o, std::vector<WheelCollider*>& out, bool root) {
  if (!root && (o.IsDestroyed() || !o.activeSelf() || o.GetComponent<Rigidbody>())) return;
  for (auto* w : o.GetComponents<WheelCollider>()) out.push_back(w);
  for (const auto& ch : o.children()) CollectWheels(*ch, out, false);
}

constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;  // kg/m³

void Resist(Rigidbody& rb, float rollingResistance, float dragArea, float dt) {
  const Vec3 v = rb.velocity();
  const float speedMs = v.Length();
  if (speedMs <= 1e-3f || dt <= 0) return;
  const float m = std::max(rb.mass, 1e-3f);
  float resist = rollingResistance * m * kGravity + 0.5f * kAirDensity * dragArea * speedMs * speedMs;
  resist = std::min(resist, m * speedMs / dt);  // never push it backwards
  rb.AddForce(v * (-resist / speedMs));
}

}  // namespace kit

using namespace kit;

namespace {

// The torque curve: share of the peak torque against the engine's place in its speed range
// (0 at minEngineRPM, 1 at maxEngineRPM): a diesel pulls hardest low in the middle.
constexpr float kTorqueCurve[][2] = {{0.0f, 0.8f}, {0.3f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.8f}, {1.05f, 0.0f}};
constexpr float kUpshiftShare = 0.92f;    // of a gear's top speed: change up
constexpr float kDownshiftShare = 0.7f;   // of the lower gear's top speed: change down
constexpr float kStandstillSpeed = 1.0f;  // km/h below which the vehicle counts as stopped
constexpr float kPedalPressed = 0.5f;     // pedal travel that counts as held
constexpr float kHoldTorque = 6000;       // N·m per wheel holding a parked vehicle
constexpr float kLimiterBand = 0.02f;     // share of a speed limit over which the drive fades
constexpr float kLaunchRPMShare = 0.3f;   // of the speed range: the clutch slips up to here
constexpr float kParkedSpeed = 0.5f;      // km/h below which an idle vehicle is held
constexpr float kReverseLimiterBand = 0.1f;  // share of the reverse limit over which drive fades
constexpr float kShiftLoad = 0.3f;        // share of the loudness above idle left while shifting

float TorqueShare(float rpmShare) {
  if (rpmShare <= kTorqueCurve[0][0]) return kTorqueCurve[0][1];
  for (std::size_t i = 1; i < std::size(kTorqueCurve); ++i)
    if (rpmShare <= kTorqueCurve[i][0]) {
      const float t = (rpmShare - kTorqueCurve[i - 1][0]) / (kTorqueCurve[i][0] - kTorqueCurve[i - 1][0]);
      return kTorqueCurve[i - 1][1] + (kTorqueCurve[i][1] - kTorqueCurve[i - 1][1]) * t;
    }
  return 0;
}

}  // namespace

// Creates the state on first use, so callers need no set-up step and never get a null.
VehicleKitState& VehicleKitState::Of(Runtime& runtime) {
  if (auto* s = runtime.GetSystem<VehicleKitState>()) return *s;
  return runtime.AddSystem<VehicleKitState>();
}

// ---------------------------------------------------------------- kit-wide state

namespace VehicleKit {
namespace {
VehicleKitState& State() { return VehicleKitState::Of(Runtime::Require()); }
}  // namespace
VehicleController* PlayerVehicle() { return State().player.get(); }
void SetPlayerVehicle(VehicleController* v) {
  if (State().player.get() != v) State().cruise.Release();  // set for the truck it was set on
  State().player = v ? RefTo(*v) : Ref<VehicleController>();
}
MobileControlType mobileControlType() { return State().mobileControlType; }
void SetMobileControlType(MobileControlType type) { State().mobileControlType = type; }
const DriverInput& driverInput() { return State().driverInput; }
void SetDriverInput(const DriverInput& input) { State().driverInput = input; }
VehicleCamera* Camera() {
  auto cams = Runtime::Require().FindComponents<VehicleCamera>();
  for (auto* c : cams)
    if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}
}  // namespace VehicleKit

// ---------------------------------------------------------------- controller

void VehicleController::Awake() { FindWheels(); }

void VehicleController::Start() {
  // A trailer named in the scene data is coupled from the start.
  if (VehicleTrailer* t = attachedTrailer.get())
    if (t->attachedVehicle.get() != this) t->AttachTo(*this);
}

// Looks for the wheels again, so that changes made while the controller was off are picked up. The
// kit's list, which trailers search for a hitch, must hold each vehicle once, hence the test
// before adding.
void VehicleController::OnEnable() {
  FindWheels();
  auto& kit = VehicleKitState::Of(gameObject().runtime());
  if (std::find(kit.vehicles.begin(), kit.vehicles.end(), this) == kit.vehicles.end())
    kit.vehicles.push_back(this);
}

void VehicleController::OnDisable() {
  auto& kit = VehicleKitState::Of(gameObject().runtime());
  // The list holds plain pointers, so a controller has to leave it here, before it can go away.
  std::erase(kit.vehicles, this);
  // A switched-off controller leaves its vehicle held, not rolling.
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (!w) continue;
    w->motorTorque = 0;
    w->brakeTorque = drives_[i] ? handbrakeTorque : 0;
  }
}

void VehicleController::FindWheels() {
  std::vector<WheelCollider*> found;
  CollectWheels(gameObject(), found, true);
  wheels_.clear();
  for (WheelCollider* w : found) wheels_.push_back(RefTo(*w));
  drives_.assign(wheels_.size(), false);
  steers_.assign(wheels_.size(), false);
  const Transform& t = transform();
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const float z = t.rotation().Conjugate().Rotate(wheels_[i]->transform().position() - t.position()).z;
    drives_[i] = driveWheels.empty() ? z < 0 : std::count(driveWheels.begin(), driveWheels.end(), int(i)) > 0;
    steers_[i] = steerWheels.empty() ? z > 0 : std::count(steerWheels.begin(), steerWheels.end(), int(i)) > 0;
  }
  float steered = 0, others = 0;
  int nSteered = 0, nOthers = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const float z = t.rotation().Conjugate().Rotate(wheels_[i]->transform().position() - t.position()).z;
    (steers_[i] ? steered : others) += z;
    ++(steers_[i] ? nSteered : nOthers);
  }
  wheelbase_ = nSteered && nOthers ? std::fabs(steered / nSteered - others / nOthers) : 0.0f;
}

void VehicleController::StartEngine() { engineRunning = true; }
void VehicleController::KillEngine() { engineRunning = false; }
void VehicleController::ToggleEngine() { engineRunning = !engineRunning; }

void VehicleController::DetachTrailer() {
  if (VehicleTrailer* t = attachedTrailer.get()) t->Detach();
  // Detach() clears this link only for a trailer coupled to this vehicle; the reset also drops one
  // that was named but never coupled.
  attachedTrailer.Reset();
}

// Wheels that are gone are left out, so positions in this list need not match the indices in
// driveWheels and steerWheels.
std::vector<WheelCollider*> VehicleController::wheels() const {
  std::vector<WheelCollider*> out;
  for (const auto& w : wheels_)
    if (WheelCollider* p = w.get()) out.push_back(p);
  return out;
}

// Signed km/h along the vehicle's forward axis: negative when rolling backwards, and sideways
// sliding does not count.
float VehicleController::speed() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  return rb ? Dot(rb->velocity(), transform().forward()) * kKmhPerMs : 0.0f;
}

Vec3 VehicleController::hitchWorldPosition() const {
  return transform().position() + transform().rotation().Rotate(trailerHitch);
}

float VehicleController::TopSpeedInGear(int g) const {
  if (gearRatios.empty()) return firstGearTopSpeed;
  const float r = gearRatios[static_cast<std::size_t>(std::clamp(g, 0, static_cast<int>(gearRatios.size()) - 1))];
  return r > 0 ? firstGearTopSpeed / r : firstGearTopSpeed;
}

// Reverse engages with the brake held at a standstill (no throttle, no handbrake) and
// disengages with the throttle at a standstill; forward gears change up and down with speed.
void VehicleController::SelectGear(float kmh, float throttle, float brake, float handbrake, float dt) {
  if (ManualGearbox* box = ManualGearbox::Of(*this)) return box->Select(*this, kmh);
  neutral_ = false;
  const bool still = std::fabs(kmh) < kStandstillSpeed;
  if (!reverse_) {
    const bool asking = engineRunning && still && brake >= kPedalPressed && throttle == 0 && handbrake == 0;
    reverseHeld_ = asking ? reverseHeld_ + dt : 0;
    if (asking && reverseHeld_ >= reverseEngageTime) {
      reverse_ = true;
      gear_ = 0;
      reverseHeld_ = 0;
    }
  } else if (still && throttle > 0) {
    reverse_ = false;
    gear_ = 0;
  }
  if (reverse_) return;
  const int top = static_cast<int>(gearRatios.size()) - 1;
  gear_ = std::clamp(gear_, 0, std::max(top, 0));
  const float forward = std::max(kmh, 0.0f);
  if (gear_ < top && forward > kUpshiftShare * TopSpeedInGear(gear_) && throttle > 0) {
    ++gear_;
    shiftLeft_ = shiftTime;
  } else if (gear_ > 0 && forward < kDownshiftShare * TopSpeedInGear(gear_ - 1)) {
    --gear_;  // changing down under way costs no drive: it happens off the throttle or uphill
  }
}

bool VehicleController::GatherWheels(std::vector<WheelCollider*>& out) {
  // The wheels as plain pointers for this step: each look through a handle locks it.
  auto gather = [&] {
    out.clear();
    for (const auto& ref : wheels_) {
      WheelCollider* w = ref.get();
      if (!w) return false;
      out.push_back(w);
    }
    return true;
  };
  if (gather()) return true;
  FindWheels();
  return gather();  // a wheel going away this frame: the next step finds the rest
}

void VehicleController::TakeDriverInput(float kmh, float dt) {
  auto& kit = VehicleKitState::Of(gameObject().runtime());
  if (kit.player.get() != this) return;
  Autopilot* ap = GetComponent<Autopilot>();
  if (ap && ap->IsActiveAndEnabled()) return kit.cruise.Release();
  input = kit.driverInput;
  kit.cruise.Apply(input, kmh, engineRunning && !reverse_, dt);
}

void VehicleController::Steer(float absKmh) {
  const float blend = highspeedsteerAngleAtspeed > 0 ? Clamp01(absKmh / highspeedsteerAngleAtspeed) : 1.0f;
  const float lock = HasTrailer() && towingSteerAngle > 0 ? towingSteerAngle : steerAngle;
  // Never more than the standstill lock: a high-speed angle above it only holds the lock.
  float maxSteer = lock + (std::min(highspeedsteerAngle, lock) - lock) * blend;
  // A turn at this lock would pull the tyres sideways harder than they hold: the lock for a
  // wheelbase L at speed v keeps v² tan(lock) / L under the limit.
  const float v = absKmh / kKmhPerMs;
  if (HasTrailer() && steerLateralLimit > 0 && wheelbase_ > 0 && v > 1)
    maxSteer = std::min(maxSteer, std::atan(wheelbase_ * steerLateralLimit / (v * v)) * 180.0f / kPi);
  steerLock_ = maxSteer;
  currentSteerAngle_ = std::clamp(input.steer, -1.0f, 1.0f) * maxSteer;
}

VehicleController::Drive VehicleController::Engine(float kmh, float dt) {
  const float absKmh = std::fabs(kmh);
  const float throttleIn = Clamp01(input.throttle), brakeIn = Clamp01(input.brake);
  const float handIn = Clamp01(input.handbrake);
  SelectGear(kmh, throttleIn, brakeIn, handIn, dt);
  shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
  // In reverse the pedals swap: the brake pedal drives backwards, the throttle brakes.
  const float pedal = reverse_ ? brakeIn : throttleIn;
  Drive d;
  d.brake = (reverse_ ? throttleIn : brakeIn) * brakeTorque;
  d.hand = handIn * handbrakeTorque;

  // Engine speed from the road speed in the engaged gear; the clutch slips at pull-away.
  const float ratio = reverse_ || gearRatios.empty() ? 1.0f : gearRatios[static_cast<std::size_t>(gear_)];
  const float rpmSpan = std::max(1.0f, maxEngineRPM - minEngineRPM);
  float rpmShare = (maxEngineRPM * absKmh / std::max(1e-3f, TopSpeedInGear(reverse_ ? 0 : gear_)) - minEngineRPM) / rpmSpan;
  rpmShare = std::max({rpmShare, 0.0f, pedal * kLaunchRPMShare});
  const float peakDrive = engineTorque * driveRatio * ratio;  // N·m at the driven wheels

  if (engineRunning && shiftLeft_ <= 0) {
    float limit;
    if (reverse_) limit = maxReverseSpeed > 0 ? Clamp01((maxReverseSpeed + kmh) / (kReverseLimiterBand * maxReverseSpeed)) : 0.0f;
    else {
      const float top = speedLimiter > 0 ? std::min(maxspeed, speedLimiter) : maxspeed;
      limit = top > 0 ? Clamp01((top - kmh) / (kLimiterBand * top)) : 0.0f;
    }
    d.wheelTorque = pedal * peakDrive * TorqueShare(rpmShare) * limit * (reverse_ ? -1.0f : 1.0f);
  }
  // Off the throttle in gear (reverse too), the engine holds the vehicle back with its speed,
  // which the road turns no lower than idle: less in the tall gears, never nothing.
  const bool coasting = engineRunning && pedal == 0 && absKmh >= kStandstillSpeed;
  const float roadRPM = maxEngineRPM * absKmh / std::max(1e-3f, TopSpeedInGear(reverse_ ? 0 : gear_));
  const float shaft = std::min(1.0f, std::max(roadRPM, minEngineRPM) / std::max(1.0f, maxEngineRPM));
  d.engineBrake = coasting ? engineBraking * peakDrive * shaft : 0.0f;
  engineRPM_ = engineRunning ? minEngineRPM + rpmSpan * std::min(rpmShare, 1.0f) : 0.0f;
  if (ManualGearbox* box = ManualGearbox::Of(*this)) box->Govern(*this, d.wheelTorque, d.engineBrake, roadRPM, pedal);
  return d;
}

bool VehicleController::ApplyToWheels(const std::vector<WheelCollider*>& wheels, Rigidbody& rb, const Drive& d,
                                      float absKmh, float dt) {
  const int driven = static_cast<int>(std::count(drives_.begin(), drives_.end(), true));
  // Standing still with nothing pressed: a hold so a parked truck does not creep.
  const bool hold = absKmh < kParkedSpeed && d.wheelTorque == 0 && d.brake == 0 && d.hand == 0;
  parked_ = hold;
  bool grounded = false;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider& w = *wheels[i];
    grounded = grounded || w.isGrounded();
    const bool drives = drives_[i] && driven > 0;
    float b = d.brake + (drives_[i] ? d.hand : 0.0f) + (hold ? kHoldTorque : 0.0f);
    w.motorTorque = drives && b == 0 ? d.wheelTorque / driven : 0.0f;
    if (drives && b == 0 && d.wheelTorque == 0) b = d.engineBrake / driven;
    w.brakeTorque = b;
    w.steerAngle = steers_[i] ? currentSteerAngle_ : 0.0f;
  }

  float heldTorque = 0;  // N·m over all wheels, when nothing drives
  if (d.wheelTorque == 0)
    for (WheelCollider* w : wheels) heldTorque += w->brakeTorque;
  const bool held = heldTorque > 0 && (hold || d.brake > 0 || d.hand > 0) && !wheels.empty();
  if (held) HoldStill(rb, heldTorque / std::max(0.01f, wheels[0]->radius), dt);
  PhysicsWorld::Of(gameObject().runtime()).SetMayRest(rb, held);
  return grounded;
}

void VehicleController::FixedUpdate() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  thread_local std::vector<WheelCollider*> wheels;
  if (!GatherWheels(wheels)) return;
  const float dt = static_cast<float>(gameObject().runtime().time().fixedDeltaTime);
  const Vec3 v = rb->velocity();
  const float kmh = Dot(v, transform().forward()) * kKmhPerMs;
  TakeDriverInput(kmh, dt);
  Steer(std::fabs(kmh));
  const Drive d = Engine(kmh, dt);
  if (ApplyToWheels(wheels, *rb, d, std::fabs(kmh), dt)) Resist(*rb, rollingResistance, dragArea, dt);
}

void VehicleController::Update() {
  if (!engineRunning) {
    soundPitch_ = minEngineSoundPitch;
    soundVolume_ = 0;
  } else {
    const float span = std::max(1.0f, maxEngineRPM - minEngineRPM);
    const float t = Clamp01((engineRPM_ - minEngineRPM) / span);
    soundPitch_ = minEngineSoundPitch + (maxEngineSoundPitch - minEngineSoundPitch) * t;
    // While the gearbox changes gear the engine is off its load: it drops towards idle loudness.
    const float load = shiftLeft_ > 0 ? kShiftLoad : 1.0f;
    soundVolume_ = idleEngineSoundVolume + (maxEngineSoundVolume - idleEngineSoundVolume) * t * load;
  }
  AudioSource* source = engineSound.get();
  if (!source || !source->IsActiveAndEnabled()) return;
  source->loop = true;
  source->pitch = soundPitch_;
  source->SetVolume(soundVolume_);
  if (engineRunning && !source->isPlaying()) source->Play();
  else if (!engineRunning && source->isPlaying()) source->Stop();
}

// ---------------------------------------------------------------- scene data

TRUCK_REGISTER_COMPONENT(VehicleController, [](auto& c) {
  c.Field("engineRunning", &VehicleController::engineRunning);
  c.Field("engineTorque", &VehicleController::engineTorque);
  c.Field("driveRatio", &VehicleController::driveRatio);
  c.Field("gearRatios", &VehicleController::gearRatios);
  c.Field("firstGearTopSpeed", &VehicleController::firstGearTopSpeed);
  c.Field("shiftTime", &VehicleController::shiftTime);
  c.Field("engineBraking", &VehicleController::engineBraking);
  c.Field("maxspeed", &VehicleController::maxspeed);
  c.Field("speedLimiter", &VehicleController::speedLimiter);
  c.Field("maxReverseSpeed", &VehicleController::maxReverseSpeed);
  c.Field("reverseEngageTime", &VehicleController::reverseEngageTime);
  c.Field("brakeTorque", &VehicleController::brakeTorque);
  c.Field("handbrakeTorque", &VehicleController::handbrakeTorque);
  c.Field("rollingResistance", &VehicleController::rollingResistance);
  c.Field("dragArea", &VehicleController::dragArea);
  c.Field("driveWheels", &VehicleController::driveWheels);
  c.Field("steerWheels", &VehicleController::steerWheels);
  c.Field("steerAngle", &VehicleController::steerAngle);
  c.Field("highspeedsteerAngle", &VehicleController::highspeedsteerAngle);
  c.Field("highspeedsteerAngleAtspeed", &VehicleController::highspeedsteerAngleAtspeed);
  c.Field("steerLateralLimit", &VehicleController::steerLateralLimit);
  c.Field("towingSteerAngle", &VehicleController::towingSteerAngle);
  c.Field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch);
  c.Field("maxEngineSoundPitch", &VehicleController::maxEngineSoundPitch);
  c.Field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume);
  c.Field("idleEngineSoundVolume", &VehicleController::idleEngineSoundVolume);
  c.Field("minEngineRPM", &VehicleController::minEngineRPM);
  c.Field("maxEngineRPM", &VehicleController::maxEngineRPM);
  c.Field("engineSound", &VehicleController::engineSound);
  c.Field("hornSound", &VehicleController::hornSound);
  c.Field("hornPitch", &VehicleController::hornPitch);
  c.Field("driverSeat", &VehicleController::driverSeat);
  c.Field("trailerHitch", &VehicleController::trailerHitch);
  c.Field("attachedTrailer", &VehicleController::attachedTrailer);
  c.Op("StartEngine", &VehicleController::StartEngine);
  c.Op("KillEngine", &VehicleController::KillEngine);
  c.Op("ToggleEngine", &VehicleController::ToggleEngine);
  c.Op("DetachTrailer", &VehicleController::DetachTrailer);
});

}  // namespace truck
