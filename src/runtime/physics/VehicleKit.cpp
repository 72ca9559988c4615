// The vehicle kit: controller, trailer, autopilot, camera rig and the kit-wide state.
#include "platform/VehicleKit.h"

#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;  // kg/m³

// The torque curve: share of the peak torque against the engine's place in its speed range
// (0 at minEngineRPM, 1 at maxEngineRPM): a diesel pulls hardest low in the middle.
constexpr float kTorqueCurve[][2] = {{0.0f, 0.8f}, {0.3f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.8f}, {1.05f, 0.0f}};
// The two shares leave a gap so that the gearbox does not hunt: out of a gear with a top speed of
// 20 km/h it changes up above 18.4 km/h and comes back only below 14 km/h. Keep the downshift
// share the smaller one.
constexpr float kUpshiftShare = 0.92f;    // of a gear's top speed: change up
constexpr float kDownshiftShare = 0.7f;   // of the lower gear's top speed: change down
constexpr float kStandstillSpeed = 1.0f;  // km/h below which the vehicle counts as stopped
constexpr float kPedalPressed = 0.5f;     // pedal travel that counts as held
constexpr float kHoldTorque = 6000;       // N·m per wheel holding a parked vehicle
constexpr float kLimiterBand = 0.02f;     // share of a speed limit over which the drive fades
constexpr float kLaunchRPMShare = 0.3f;   // of the speed range: the clutch slips up to here
constexpr float kCabMidHeight = 2;        // m above a vehicle's origin, inside its own body
constexpr float kParkedSpeed = 0.5f;      // km/h below which an idle vehicle is held
constexpr float kReverseLimiterBand = 0.1f;  // share of the reverse limit over which drive fades
constexpr float kApartFactor = 2;         // couplingDistance times this: truck and trailer apart
constexpr float kMinSteerDivisor = 5;     // degrees: the autopilot's floor for a steer angle
constexpr float kKmhPerMs = 3.6f;

// The wheel friction stops a vehicle's own mass only (Bullet's raycast wheels know nothing of a
// coupled trailer): whatever slow motion is left when a held vehicle (near) stands is taken out
// by a force no larger than its brakes could give.
constexpr float kHoldSpeed = 0.15f;  // m/s
void HoldStill(Rigidbody& rb, float maxForce, float dt) {
  const Vec3 v = rb.velocity();
  // Vertical motion is left out, so the suspension can still settle while the vehicle is held.
  const Vec3 flat{v.x, 0, v.z};
  const float speed = flat.Length();
  // Faster motion is left to the wheel brakes, and the lower bound keeps the division by speed
  // below from blowing up.
  if (speed < 1e-5f || speed > kHoldSpeed || dt <= 0 || maxForce <= 0) return;
  // Mass times speed over dt is the force that ends the motion in exactly one step: 7000 kg at 0.1
  // m/s with a 0.02 s step needs 35000 N. The cap keeps a steep slope able to move a weakly braked
  // vehicle.
  const float force = std::min(maxForce, std::max(rb.mass, 1e-3f) * speed / dt);
  rb.AddForce(flat * (-force / speed));
}

float TorqueShare(float rpmShare) {
  if (rpmShare <= kTorqueCurve[0][0]) return kTorqueCurve[0][1];
  for (std::size_t i = 1; i < std::size(kTorqueCurve); ++i)
    if (rpmShare <= kTorqueCurve[i][0]) {
      const float t = (rpmShare - kTorqueCurve[i - 1][0]) / (kTorqueCurve[i][0] - kTorqueCurve[i - 1][0]);
      return kTorqueCurve[i - 1][1] + (kTorqueCurve[i][1] - kTorqueCurve[i - 1][1]) * t;
    }
  return 0;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Degrees clockwise seen from above: 0 is +z and 90 is +x, the same sense as the y angle given to
// Quat::Euler.
float Heading(const Vec3& forward) { return std::atan2(forward.x, forward.z) * 180.0f / kPi; }
// Brings a difference of headings to the short way round, within -180 to 180: 350 - 10 = 340
// becomes -20.
float WrapAngle(float deg) {
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}
// The pitch is negated because a positive x angle looks down, as the 90 degrees of the top camera
// does. Roll stays zero, so the horizon is level.
Quat LookRotation(const Vec3& d) {
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return Quat::Euler(-std::atan2(d.y, flat) * 180.0f / kPi, std::atan2(d.x, d.z) * 180.0f / kPi, 0);
}
float FlatDistance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Walks the tree depth first, and that order gives the wheel indices that driveWheels and
// steerWheels refer to. A child with its own rigidbody is skipped with all below it, because its
// wheels carry another body; the root is exempt, as the vehicle itself has one.
void CollectWheels(GameObject& o, std::vector<WheelCollider*>& out, bool root) {
  if (!root && (o.IsDestroyed() || !o.activeSelf() || o.GetComponent<Rigidbody>())) return;
  for (auto* w : o.GetComponents<WheelCollider>()) out.push_back(w);
  for (const auto& ch : o.children()) CollectWheels(*ch, out, false);
}

// Needs a component that a shared pointer already owns, so it cannot be used from a component's
// constructor.
template <class T>
Ref<T> RefTo(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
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
// The functions below act on the runtime that Require() returns, while the components reach the
// state through their own object's runtime.
VehicleKitState& State() { return VehicleKitState::Of(Runtime::Require()); }
}  // namespace
VehicleController* PlayerVehicle() { return State().player.get(); }
void SetPlayerVehicle(VehicleController* v) {
  State().player = v ? RefTo(*v) : Ref<VehicleController>();
}
MobileControlType mobileControlType() { return State().mobileControlType; }
void SetMobileControlType(MobileControlType type) { State().mobileControlType = type; }
const DriverInput& driverInput() { return State().driverInput; }
void SetDriverInput(const DriverInput& input) { State().driverInput = input; }
// Searches on each call and returns the first camera rig that is active and enabled, or null when
// there is none.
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
  // Both flag lists run parallel to wheels_ and must be rebuilt with it, since FixedUpdate and
  // OnDisable index all three with the same number.
  drives_.assign(wheels_.size(), false);
  steers_.assign(wheels_.size(), false);
  const Transform& t = transform();
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    // The conjugate undoes the vehicle's rotation, which gives the wheel's offset in the vehicle's
    // own frame, whatever way it faces and however deep the wheel is nested.
    const float z = t.rotation().Conjugate().Rotate(wheels_[i]->transform().position() - t.position()).z;
    // An empty list means choosing by position: wheels behind the origin drive, those ahead of it
    // steer, and one at exactly z = 0 does neither. Otherwise the list names wheel indices, and an
    // index that matches no wheel has no effect.
    drives_[i] = driveWheels.empty() ? z < 0 : std::count(driveWheels.begin(), driveWheels.end(), int(i)) > 0;
    steers_[i] = steerWheels.empty() ? z > 0 : std::count(steerWheels.begin(), steerWheels.end(), int(i)) > 0;
  }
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
  const bool still = std::fabs(kmh) < kStandstillSpeed;
  if (!reverse_) {
    const bool asking = engineRunning && still && brake >= kPedalPressed && throttle == 0 && handbrake == 0;
    // The time counts only while all the conditions hold without a break; a single step without
    // them starts it again from zero. This keeps a normal stop on the brake from ending in
    // reverse.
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
  // gearRatios is a public field that can shrink between steps, so the gear is brought back into
  // range before it is used as an index. With no ratios at all the gear stays 0 and neither branch
  // below applies.
  gear_ = std::clamp(gear_, 0, std::max(top, 0));
  const float forward = std::max(kmh, 0.0f);
  // Changing up needs throttle, so a vehicle that gathers speed downhill off the pedal keeps its
  // gear and its engine braking. At most one gear changes per step.
  if (gear_ < top && forward > kUpshiftShare * TopSpeedInGear(gear_) && throttle > 0) {
    ++gear_;
    shiftLeft_ = shiftTime;
  } else if (gear_ > 0 && forward < kDownshiftShare * TopSpeedInGear(gear_ - 1)) {
    --gear_;  // changing down under way costs no drive: it happens off the throttle or uphill
  }
}

// One physics step. The order matters: the input is settled first, then the gear, because reverse
// decides which pedal drives; the torques follow from both. Only when every wheel has its torques
// can the holding force be worked out from the brakes actually applied.
void VehicleController::FixedUpdate() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  // The wheels as plain pointers for this step: each look through a handle locks it.
  thread_local std::vector<WheelCollider*> wheels;
  // Stops at the first wheel that is gone instead of skipping it, because the pointers must line
  // up with drives_ and steers_.
  auto gather = [&] {
    wheels.clear();
    for (const auto& ref : wheels_) {
      WheelCollider* w = ref.get();
      if (!w) return false;
      wheels.push_back(w);
    }
    return true;
  };
  if (!gather()) {
    FindWheels();
    if (!gather()) return;  // a wheel going away this frame: the next step finds the rest
  }

  auto& kit = VehicleKitState::Of(gameObject().runtime());
  // The player's vehicle copies the kit's driver input each step, which overwrites anything set on
  // it directly. An enabled autopilot is spared that, and other vehicles keep whatever was last
  // written to input.
  if (kit.player.get() == this) {
    Autopilot* ap = GetComponent<Autopilot>();
    if (!ap || !ap->IsActiveAndEnabled()) input = kit.driverInput;
  }

  const float dt = static_cast<float>(gameObject().runtime().time().fixedDeltaTime);
  const Vec3 v = rb->velocity();
  const float kmh = Dot(v, transform().forward()) * kKmhPerMs;
  const float absKmh = std::fabs(kmh);

  // The steering limit moves linearly from steerAngle at rest to highspeedsteerAngle. With 35 and
  // 20 degrees and a full-effect speed of 80 km/h, the limit at 40 km/h is 27.5. A speed of zero
  // or less applies the high-speed angle throughout.
  const float blend = highspeedsteerAngleAtspeed > 0 ? Clamp01(absKmh / highspeedsteerAngleAtspeed) : 1.0f;
  const float maxSteer = steerAngle + (highspeedsteerAngle - steerAngle) * blend;
  currentSteerAngle_ = std::clamp(input.steer, -1.0f, 1.0f) * maxSteer;

  const float throttleIn = Clamp01(input.throttle), brakeIn = Clamp01(input.brake);
  const float handIn = Clamp01(input.handbrake);
  SelectGear(kmh, throttleIn, brakeIn, handIn, dt);
  shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
  // In reverse the pedals swap: the brake pedal drives backwards, the throttle brakes.
  const float pedal = reverse_ ? brakeIn : throttleIn;
  const float brakePedal = reverse_ ? throttleIn : brakeIn;

  // Engine speed from the road speed in the engaged gear; the clutch slips at pull-away.
  const float ratio = reverse_ || gearRatios.empty() ? 1.0f : gearRatios[static_cast<std::size_t>(gear_)];
  const float rpmSpan = std::max(1.0f, maxEngineRPM - minEngineRPM);
  // The engine reaches maxEngineRPM at the gear's top speed. With a range of 600 to 2400 rpm, half
  // that speed means 1200 rpm, a share of 600 / 1800 = 0.33. Going faster than the gear allows
  // gives a share above 1, where the torque curve falls to nothing.
  float rpmShare = (maxEngineRPM * absKmh / std::max(1e-3f, TopSpeedInGear(reverse_ ? 0 : gear_)) - minEngineRPM) / rpmSpan;
  // Without the floor from the pedal, a standing engine would sit at share 0 and pull with 0.8 of
  // its torque; full throttle lifts it to 0.3, where the curve peaks.
  rpmShare = std::max({rpmShare, 0.0f, pedal * kLaunchRPMShare});
  const float peakDrive = engineTorque * driveRatio * ratio;  // N·m at the driven wheels

  float wheelTorque = 0;
  // While shiftLeft_ runs after a change up, there is no drive, as with an open clutch.
  if (engineRunning && shiftLeft_ <= 0) {
    // The drive fades out just below the speed limit instead of cutting off. At a limit of 80 km/h
    // the band is 1.6 km/h, so 79.2 km/h leaves half the drive. In reverse kmh is negative, hence
    // the sum: with a limit of 10, -9.5 km/h also leaves half. A limit of zero or less gives no
    // drive.
    float limit;
    if (reverse_) limit = maxReverseSpeed > 0 ? Clamp01((maxReverseSpeed + kmh) / (kReverseLimiterBand * maxReverseSpeed)) : 0.0f;
    else limit = maxspeed > 0 ? Clamp01((maxspeed - kmh) / (kLimiterBand * maxspeed)) : 0.0f;
    wheelTorque = pedal * peakDrive * TorqueShare(rpmShare) * limit * (reverse_ ? -1.0f : 1.0f);
  }
  // Off the throttle in gear, the engine holds the vehicle back (less in the tall gears).
  const bool coasting = engineRunning && pedal == 0 && absKmh >= kStandstillSpeed;
  // At idle speed the share is 0, so the engine braking fades out as the vehicle slows.
  const float engineBrake = coasting ? engineBraking * peakDrive * std::min(rpmShare, 1.0f) : 0.0f;

  // Drive and engine braking are shared out equally, so the totals stay the same however many
  // wheels drive.
  const int driven = static_cast<int>(std::count(drives_.begin(), drives_.end(), true));
  const float brake = brakePedal * brakeTorque;
  const float hand = handIn * handbrakeTorque;
  // Standing still with nothing pressed: a hold so a parked truck does not creep.
  const bool hold = absKmh < kParkedSpeed && wheelTorque == 0 && brake == 0 && hand == 0;
  bool grounded = false;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider& w = *wheels[i];
    grounded = grounded || w.isGrounded();
    const bool drives = drives_[i] && driven > 0;
    // The pedal and the parking hold act on all wheels, the handbrake only on the driven ones.
    float b = brake + (drives_[i] ? hand : 0.0f) + (hold ? kHoldTorque : 0.0f);
    // A brake on a wheel cancels its drive, so with both pedals down the driven wheels only brake.
    // Engine braking comes in only when there is neither drive nor another brake.
    w.motorTorque = drives && b == 0 ? wheelTorque / driven : 0.0f;
    if (drives && b == 0 && wheelTorque == 0) b = engineBrake / driven;
    w.brakeTorque = b;
    w.steerAngle = steers_[i] ? currentSteerAngle_ : 0.0f;
  }

  float heldTorque = 0;  // N·m over all wheels, when nothing drives
  if (wheelTorque == 0)
    for (WheelCollider* w : wheels) heldTorque += w->brakeTorque;
  // Engine braking is part of heldTorque but must not count as holding, or a coasting vehicle
  // would be pinned as it slows; hence the test for a pedal, the handbrake or the parking hold.
  const bool held = heldTorque > 0 && (hold || brake > 0 || hand > 0) && !wheels.empty();
  // Torque over radius gives the force at the road, with the first wheel's radius standing for
  // all. Six wheels held at 6000 N·m with 0.52 m radius allow about 69 kN.
  if (held) HoldStill(*rb, heldTorque / std::max(0.01f, wheels[0]->radius), dt);
  // Reported on every step, so the permission to rest ends in the same step in which the vehicle
  // is no longer held.
  PhysicsWorld::Of(gameObject().runtime()).SetMayRest(*rb, held);

  // Rolling resistance and air drag, which the wheel model leaves out.
  const float speedMs = v.Length();
  // Applies only with a wheel on the ground, so a vehicle in the air loses no speed to either
  // force.
  if (grounded && speedMs > 1e-3f && dt > 0) {
    const float m = std::max(rb->mass, 1e-3f);
    // Rolling resistance does not depend on speed, while drag grows with its square: a drag area
    // of 0.7 at 20 m/s gives 168 N, and at 40 m/s four times that.
    float resist = rollingResistance * m * kGravity + 0.5f * kAirDensity * dragArea * speedMs * speedMs;
    resist = std::min(resist, m * speedMs / dt);  // never push it backwards
    rb->AddForce(v * (-resist / speedMs));
  }

  // Capped at maxEngineRPM even when the road drives the engine faster. Update() turns this value
  // into the engine sound.
  engineRPM_ = engineRunning ? minEngineRPM + rpmSpan * std::min(rpmShare, 1.0f) : 0.0f;
}

void VehicleController::Update() {
  if (!engineRunning) {
    soundPitch_ = minEngineSoundPitch;
    soundVolume_ = 0;
  } else {
    const float span = std::max(1.0f, maxEngineRPM - minEngineRPM);
    const float t = Clamp01((engineRPM_ - minEngineRPM) / span);
    soundPitch_ = minEngineSoundPitch + (maxEngineSoundPitch - minEngineSoundPitch) * t;
    soundVolume_ = idleEngineSoundVolume + (maxEngineSoundVolume - idleEngineSoundVolume) * t;
  }
  AudioSource* source = engineSound.get();
  // The sound source is optional; pitch and volume are worked out before this point, so they stay
  // current without one.
  if (!source || !source->IsActiveAndEnabled()) return;
  source->loop = true;
  source->pitch = soundPitch_;
  source->SetVolume(soundVolume_);
  // Play and stop are called only on a change of state; calling Play on each frame could restart
  // the loop over and over.
  if (engineRunning && !source->isPlaying()) source->Play();
  else if (!engineRunning && source->isPlaying()) source->Stop();
}

// ---------------------------------------------------------------- trailer

Joint& VehicleTrailer::EnsureJoint() {
  // The joint is made once and kept: uncoupling only takes its connected body away, and the next
  // coupling reuses it.
  Joint* j = GetComponent<Joint>();
  if (!j) j = &gameObject().AddComponent<Joint>();
  return *j;
}

Vec3 VehicleTrailer::kingpinWorldPosition() const {
  return transform().position() + transform().rotation().Rotate(kingpin);
}

// Links both sides, the trailer's attachedVehicle and the truck's attachedTrailer, and the two
// must agree. Earlier partners on either side are released first, so neither is left pointing at a
// vehicle it no longer pulls or follows.
void VehicleTrailer::AttachTo(VehicleController& truck) {
  if (attachedVehicle.get() == &truck) return;
  Detach();
  if (VehicleTrailer* other = truck.attachedTrailer.get()) other->Detach();
  Rigidbody* body = truck.GetComponent<Rigidbody>();
  // Without a rigidbody there is nothing to join to, and the trailer stays uncoupled.
  if (!body) return;
  Joint& j = EnsureJoint();
  j.anchor = kingpin;
  // Turned off so that the connected anchor stays the hitch set on the next line.
  j.autoConfigureConnectedAnchor = false;
  j.connectedAnchor = truck.trailerHitch;
  j.SetConnectedBody(body);
  attachedVehicle = RefTo(truck);
  truck.attachedTrailer = RefTo(*this);
  waitForApart_ = false;
}

void VehicleTrailer::Detach() {
  if (Joint* j = GetComponent<Joint>()) j->SetConnectedBody(nullptr);
  if (VehicleController* v = attachedVehicle.get())
    if (v->attachedTrailer.get() == this) v->attachedTrailer.Reset();
  // Read before the reset: a Detach() on a trailer that was not coupled must not start the wait.
  const bool was = attachedVehicle.IsSet();
  attachedVehicle.Reset();
  // Stay uncoupled until the truck has moved away, or it would couple again at once.
  if (was) waitForApart_ = true;
}

void VehicleTrailer::Start() {
  // AttachTo() can run before this, when a vehicle's own Start couples the trailer, so both make
  // sure of the joint and whichever comes first creates it.
  EnsureJoint();
  std::vector<WheelCollider*> found;
  CollectWheels(gameObject(), found, true);
  for (WheelCollider* w : found) wheels_.push_back(RefTo(*w));
}

void VehicleTrailer::Brake() {
  const VehicleController* truck = attachedVehicle.get();
  // The brake pedal, which in reverse is the throttle; a parked combination stays held. Left
  // alone, a trailer stands on its parking brakes.
  float pedal = 1;
  if (truck) {
    // The trailer follows the truck's raw input, not its wheel torques, so the truck's parking
    // hold and engine braking do not reach it.
    pedal = Clamp01(truck->reversing() ? truck->input.throttle : truck->input.brake);
    pedal = std::max(pedal, Clamp01(truck->input.handbrake));
  }
  float held = 0;
  for (const auto& ref : wheels_)
    if (WheelCollider* w = ref.get()) {
      w->brakeTorque = pedal * brakeTorque;
      // Adds up force at the road, each wheel with its own radius, as the most HoldStill() may
      // use.
      held += w->brakeTorque / std::max(0.01f, w->radius);
    }
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    if (held > 0) HoldStill(*rb, held, static_cast<float>(gameObject().runtime().time().fixedDeltaTime));
    PhysicsWorld::Of(gameObject().runtime()).SetMayRest(*rb, held > 0);
  }
}

void VehicleTrailer::FixedUpdate() {
  Brake();
  if (GameObject* marker = COM.get()) {
    // The centre of mass is set again only when the marker's transform version differs from the
    // one last applied. The offset is turned into the trailer's own frame first.
    if (marker->transform().version() != comVersion_) {
      comVersion_ = marker->transform().version();
      const Transform& t = transform();
      if (Rigidbody* rb = GetComponent<Rigidbody>())
        rb->SetCenterOfMass(t.rotation().Conjugate().Rotate(marker->transform().position() - t.position()));
    }
  }
  if (IsAttached() || !autoCouple) return;
  const Vec3 pin = kingpinWorldPosition();
  auto& kit = VehicleKitState::Of(gameObject().runtime());
  bool anyNear = false;
  // Works on a copy, so that a change to the list during the loop cannot upset the iteration.
  for (VehicleController* v : std::vector<VehicleController*>(kit.vehicles)) {
    if (v->HasTrailer() || !v->GetComponent<Rigidbody>()) continue;
    const float d = Distance(v->hitchWorldPosition(), pin);
    // After uncoupling, the trailer couples again only once no free hitch is within twice the
    // coupling distance. With a distance of 0.5 m, a truck must get 1 m away and then come back to
    // under 0.5 m.
    if (d < kApartFactor * couplingDistance) anyNear = true;
    if (d < couplingDistance && !waitForApart_) {
      AttachTo(*v);
      return;
    }
  }
  if (!anyNear) waitForApart_ = false;
}

// ---------------------------------------------------------------- autopilot

void Autopilot::SetRoute(std::vector<Vec3> points) {
  // A new route starts from its first point and also wakes an autopilot that had finished. The
  // route counts only while waypoints is empty.
  route_ = std::move(points);
  currentWaypoint = 0;
  finished_ = false;
}

int Autopilot::Count() const {
  return waypoints.empty() ? static_cast<int>(route_.size()) : waypoints.Length();
}

// Fails for an index out of range and for a waypoint object that is gone, so callers must check
// the result before using out.
bool Autopilot::Point(int index, Vec3& out) const {
  if (index < 0 || index >= Count()) return false;
  if (waypoints.empty()) {
    out = route_[index];
    return true;
  }
  GameObject* o = waypoints[index].get();
  if (!o) return false;
  out = o->transform().position();
  return true;
}

void Autopilot::OnDisable() {
  // The controller goes on applying its last input, so without this the vehicle would drive on
  // with the pedals as they were.
  if (auto* v = GetComponent<VehicleController>()) v->input = {};
}

void Autopilot::FixedUpdate() {
  VehicleController* v = GetComponent<VehicleController>();
  if (!v) return;
  // Held on brake and handbrake: the handbrake keeps a held brake from engaging reverse.
  const DriverInput stop{0, 1, 0, 1};
  const int n = Count();
  if (n == 0 || finished_) {
    v->input = stop;
    return;
  }
  // waypoints can shrink and currentWaypoint can be set from outside, so the index is checked on
  // each step.
  currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
  const Vec3 pos = transform().position();
  Vec3 target;
  // Passes over several close points in one step. The guard ends the search after n + 1 rounds, as
  // a looped route with all its points within reach would otherwise never finish.
  for (int guard = 0; guard <= n; ++guard) {
    if (!Point(currentWaypoint, target)) target = pos;  // a missing waypoint counts as reached
    if (FlatDistance(pos, target) >= reachDistance) break;
    if (++currentWaypoint >= n) {
      if (!loop) {
        finished_ = true;
        v->input = stop;
        return;
      }
      currentWaypoint = 0;
    }
  }

  // In the vehicle's own frame the angle is the steering error: positive means the target lies to
  // the right.
  const Vec3 local = transform().rotation().Conjugate().Rotate(target - pos);
  const float error = std::atan2(local.x, local.z) * 180.0f / kPi;
  // Dividing by the vehicle's steer angle makes the wheels point at the target: with a gain of 1
  // and 35 degrees of lock, an error of 17.5 gives half lock.
  const float steer = std::clamp(steerGain * error / std::max(kMinSteerDivisor, v->steerAngle), -1.0f, 1.0f);

  // Slow down ahead of a turn: the sharper the turn at the next waypoint, the lower the speed.
  float desired = targetSpeed;
  const float toTarget = FlatDistance(pos, target);
  const float vNow = std::max(0.0f, v->speed()) / kKmhPerMs;
  const float decel = std::max(0.1f, brakingDeceleration);
  Vec3 next;
  // The point after the next one: index 0 past the end of a loop, -1 when the current target is
  // the last.
  const int after = currentWaypoint + 1 < n ? currentWaypoint + 1 : (loop ? 0 : -1);
  if (after >= 0 && Point(after, next)) {
    const Vec3 in = (target - pos), out = (next - target);
    const float turn = std::fabs(WrapAngle(Heading(out) - Heading(in)));
    // Scales with the turn up to 90 degrees: from 30 km/h with a corner speed of 15, a turn of 45
    // degrees is taken at 22.5 km/h.
    const float corner = targetSpeed + (cornerSpeed - targetSpeed) * Clamp01(turn / 90.0f);
    const float vCorner = corner / kKmhPerMs;
    // From v² - u² = 2as: slowing from 30 to 15 km/h at 2 m/s² takes about 13 m, to which the
    // margin is added.
    const float brakingDistance = std::max(0.0f, vNow * vNow - vCorner * vCorner) / (2 * decel) + brakingMargin;
    if (toTarget < brakingDistance) desired = std::min(desired, corner);
  } else if (after < 0) {
    // The last waypoint: a speed from which it stops by the time it gets there.
    const float left = std::max(0.0f, toTarget - reachDistance);
    // The same formula solved for speed: 25 m left at 2 m/s² allows 10 m/s, or 36 km/h. The floor
    // of arrivalSpeed keeps the vehicle rolling until it is within reach; otherwise it would creep
    // ever slower towards the point.
    desired = std::min(desired, std::max(arrivalSpeed, std::sqrt(2 * decel * left) * kKmhPerMs));
  }
  const float span = std::max(1.0f, offCourseFullAngle - offCourseAngle);
  // Off course, the speed drops linearly from offCourseAngle on and by at most the share
  // offCourseSlowdown, so a vehicle facing the wrong way turns more tightly.
  desired *= 1.0f - offCourseSlowdown * Clamp01((std::fabs(error) - offCourseAngle) / span);

  const float gap = desired - v->speed();
  // Throttle and brake come from the same signed gap, so at most one of them is above zero.
  v->input = {Clamp01(gap * throttleGain), Clamp01(-gap * brakeGain), steer, 0};
}

// ---------------------------------------------------------------- camera rig

void VehicleCamera::SetTarget(VehicleController* vehicle) {
  playerCar = vehicle ? RefTo(*vehicle) : Ref<VehicleController>();
  // The followed vehicle also becomes the one that takes the driver's input. Clearing the target
  // leaves the player's vehicle as it is.
  if (vehicle) VehicleKit::SetPlayerVehicle(vehicle);
  placed_ = false;
}

void VehicleCamera::ChangeCamera() {
  ChangeCamera(static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % kCameraModeCount));
}

void VehicleCamera::ChangeCamera(CameraMode mode) {
  cameraMode = mode;
  // Makes the next LateUpdate() place the view at once instead of easing it over from the old
  // mode.
  placed_ = false;
}

// Looks only below the rig's own object, because the rig itself is what Place() moves.
Camera* VehicleCamera::renderingCamera() const {
  for (const auto& child : gameObject().children())
    if (Camera* c = child->GetComponentInChildren<Camera>(true)) return c;
  return nullptr;
}

GameObject* VehicleCamera::renderingCameraObject() const {
  if (Camera* c = renderingCamera()) return &c->gameObject();
  return gameObject().childCount() > 0 ? &gameObject().GetChild(0) : nullptr;
}

void VehicleCamera::Start() {
  // Claims the player's vehicle only if none is set, so a rig that starts later does not take over
  // the controls.
  if (VehicleController* v = playerCar.get())
    if (!VehicleKit::PlayerVehicle()) VehicleKit::SetPlayerVehicle(v);
  Place(true);
}

void VehicleCamera::LateUpdate() { Place(!placed_); }

// Sweeps a sphere from the pivot towards the wanted place, ignoring the followed vehicle, and
// stops where it meets something: a free share of 0.6 on a 10 m path puts the camera 6 m out.
// Without a physics world or a vehicle the wanted place is used unchanged.
Vec3 VehicleCamera::Clear(const Vec3& pivot, const Vec3& desired) const {
  PhysicsWorld* world = PhysicsWorld::Find(gameObject().runtime());
  const VehicleController* v = playerCar.get();
  if (!world || !v) return desired;
  const float free = world->SweepSphere(pivot, desired, clearanceRadius, &v->gameObject());
  return pivot + (desired - pivot) * free;
}

void VehicleCamera::Place(bool snap) {
  VehicleController* v = playerCar.get();
  // Without a vehicle placed_ stays as it was, so a rig not yet placed still snaps when it gets
  // one.
  if (!v) return;
  // One sync for the sweeps below (Clear): nothing moves between them.
  if (PhysicsWorld* world = PhysicsWorld::Find(gameObject().runtime())) world->Sync();
  const Transform& t = v->transform();
  const Vec3 at = t.position();
  // Under a roof (a wash bay, a workshop) the pivot stays below it.
  const Vec3 pivot = Clear(at + Vec3::Up() * kCabMidHeight, at + Vec3::Up() * pivotHeight);
  const float dt = static_cast<float>(gameObject().runtime().time().deltaTime);
  const float heading = Heading(t.forward());
  Vec3 pos;
  Quat rot;
  switch (cameraMode) {
    default:  // an unknown mode from scene data shows the third-person view
    case CameraMode::ThirdPerson: {
      // Closes a share of the remaining angle each frame, 10 % at a rate of 5 and 0.02 s. The
      // clamp keeps a long frame from swinging past the heading, and wrapping takes the short way
      // round north.
      yaw_ = snap ? heading : yaw_ + WrapAngle(heading - yaw_) * Clamp01(followRate * dt);
      // With a trailer the view backs off and rises to take in the whole combination.
      const bool towing = v->HasTrailer();
      const float distance = TPSDistance + (towing ? TPSTrailerDistance : 0.0f);
      const float height = TPSHeight + (towing ? TPSTrailerHeight : 0.0f);
      const Vec3 back = Quat::Euler(0, yaw_, 0).Rotate(Vec3::Forward()) * -distance;
      pos = Clear(pivot, at + back + Vec3::Up() * height);
      rot = Quat::Euler(TPSPitchAngle, yaw_, 0);
      break;
    }
    case CameraMode::FirstPerson:
      if (useHoodCameraMode) {
        pos = at + t.rotation().Rotate(v->driverSeat);
        rot = t.rotation() * Quat::Euler(cabPitchAngle, 0, 0);
      } else {
        pos = at + t.rotation().Rotate(hoodCameraPosition);
        rot = t.rotation();
      }
      break;
    case CameraMode::Wheel:
      pos = at + t.rotation().Rotate(wheelCameraPosition);
      rot = t.rotation();
      break;
    case CameraMode::Fixed:
      // The camera stands still until the vehicle is out of range, then takes a new place beside
      // the vehicle's current position and goes on turning to follow it.
      if (snap || Distance(fixedPoint_, at) > fixedCameraRange)
        fixedPoint_ = Clear(pivot, at + t.right() * fixedCameraOffset.x + Vec3::Up() * fixedCameraOffset.y +
                                       t.forward() * fixedCameraOffset.z);
      pos = fixedPoint_;
      rot = LookRotation(at - pos);
      break;
    case CameraMode::Cinematic:
      // Starts from the vehicle's heading, so the orbit begins behind it, and then turns at its
      // own rate whatever the vehicle does.
      orbit_ = snap ? heading : orbit_ + cinematicRate * dt;
      pos = Clear(pivot, at + Quat::Euler(0, orbit_, 0).Rotate(Vec3{0, 0, -cinematicRadius}) +
                             Vec3::Up() * cinematicHeight);
      rot = LookRotation(at - pos);
      break;
    case CameraMode::Top:
      pos = at + Vec3::Up() * topCameraHeight;
      // Looks straight down, turned with the vehicle so that its front points up the screen.
      rot = Quat::Euler(90, heading, 0);
      break;
  }
  transform().SetPositionAndRotation(pos, rot);
  placed_ = true;
}

// ---------------------------------------------------------------- scene data

TRUCK_REGISTER_COMPONENT(VehicleController, [](auto& c) {
  // The strings are the keys used for scene data, so they have to stay the same if a member is
  // renamed. The driving state, such as the gear and the reverse flag, is not listed.
  c.Field("engineRunning", &VehicleController::engineRunning);
  c.Field("engineTorque", &VehicleController::engineTorque);
  c.Field("driveRatio", &VehicleController::driveRatio);
  c.Field("gearRatios", &VehicleController::gearRatios);
  c.Field("firstGearTopSpeed", &VehicleController::firstGearTopSpeed);
  c.Field("shiftTime", &VehicleController::shiftTime);
  c.Field("engineBraking", &VehicleController::engineBraking);
  c.Field("maxspeed", &VehicleController::maxspeed);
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
  c.Field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch);
  c.Field("maxEngineSoundPitch", &VehicleController::maxEngineSoundPitch);
  c.Field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume);
  c.Field("idleEngineSoundVolume", &VehicleController::idleEngineSoundVolume);
  c.Field("minEngineRPM", &VehicleController::minEngineRPM);
  c.Field("maxEngineRPM", &VehicleController::maxEngineRPM);
  c.Field("engineSound", &VehicleController::engineSound);
  c.Field("driverSeat", &VehicleController::driverSeat);
  c.Field("trailerHitch", &VehicleController::trailerHitch);
  c.Field("attachedTrailer", &VehicleController::attachedTrailer);
  c.Op("StartEngine", &VehicleController::StartEngine);
  c.Op("KillEngine", &VehicleController::KillEngine);
  c.Op("ToggleEngine", &VehicleController::ToggleEngine);
  c.Op("DetachTrailer", &VehicleController::DetachTrailer);
});

TRUCK_REGISTER_COMPONENT(VehicleTrailer, [](auto& c) {
  c.Field("kingpin", &VehicleTrailer::kingpin);
  c.Field("couplingDistance", &VehicleTrailer::couplingDistance);
  c.Field("autoCouple", &VehicleTrailer::autoCouple);
  c.Field("COM", &VehicleTrailer::COM);
  c.Field("brakeTorque", &VehicleTrailer::brakeTorque);
  c.Op("Detach", &VehicleTrailer::Detach);
});

TRUCK_REGISTER_COMPONENT(Autopilot, [](auto& c) {
  // Points given through SetRoute() are not listed here; routes in scene data go through
  // waypoints.
  c.Field("waypoints", &Autopilot::waypoints);
  c.Field("loop", &Autopilot::loop);
  c.Field("targetSpeed", &Autopilot::targetSpeed);
  c.Field("cornerSpeed", &Autopilot::cornerSpeed);
  c.Field("reachDistance", &Autopilot::reachDistance);
  c.Field("steerGain", &Autopilot::steerGain);
  c.Field("throttleGain", &Autopilot::throttleGain);
  c.Field("brakeGain", &Autopilot::brakeGain);
  c.Field("brakingDeceleration", &Autopilot::brakingDeceleration);
  c.Field("brakingMargin", &Autopilot::brakingMargin);
  c.Field("offCourseAngle", &Autopilot::offCourseAngle);
  c.Field("offCourseFullAngle", &Autopilot::offCourseFullAngle);
  c.Field("offCourseSlowdown", &Autopilot::offCourseSlowdown);
  c.Field("arrivalSpeed", &Autopilot::arrivalSpeed);
});

TRUCK_REGISTER_COMPONENT(VehicleCamera, [](auto& c) {
  c.Field("playerCar", &VehicleCamera::playerCar);
  c.Field("cameraMode", &VehicleCamera::cameraMode);
  c.Field("useHoodCameraMode", &VehicleCamera::useHoodCameraMode);
  c.Field("TPSDistance", &VehicleCamera::TPSDistance);
  c.Field("TPSHeight", &VehicleCamera::TPSHeight);
  c.Field("TPSPitchAngle", &VehicleCamera::TPSPitchAngle);
  c.Field("hoodCameraPosition", &VehicleCamera::hoodCameraPosition);
  c.Field("wheelCameraPosition", &VehicleCamera::wheelCameraPosition);
  c.Field("TPSTrailerDistance", &VehicleCamera::TPSTrailerDistance);
  c.Field("TPSTrailerHeight", &VehicleCamera::TPSTrailerHeight);
  c.Field("pivotHeight", &VehicleCamera::pivotHeight);
  c.Field("clearanceRadius", &VehicleCamera::clearanceRadius);
  c.Field("cabPitchAngle", &VehicleCamera::cabPitchAngle);
  c.Field("fixedCameraOffset", &VehicleCamera::fixedCameraOffset);
  c.Field("fixedCameraRange", &VehicleCamera::fixedCameraRange);
  c.Field("cinematicRadius", &VehicleCamera::cinematicRadius);
  c.Field("cinematicHeight", &VehicleCamera::cinematicHeight);
  c.Field("cinematicRate", &VehicleCamera::cinematicRate);
  c.Field("topCameraHeight", &VehicleCamera::topCameraHeight);
  c.Field("followRate", &VehicleCamera::followRate);
  // The cast picks the overload without arguments, since the bare name is ambiguous.
  c.Op("ChangeCamera", static_cast<void (VehicleCamera::*)()>(&VehicleCamera::ChangeCamera));
});

}  // namespace truck
