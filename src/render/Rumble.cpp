/*
 * Turns the player vehicle's motion into pad rumble and wheel forces. Frame drops the state of
 * departed pads, samples the vehicle and hands the sample to RumbleDirector, whose Update compares
 * it with the previous one and may return a pulse. The pulse goes to the pads and, as a constant
 * force, to wheels that support it, while a centring spring follows the speed. Wheel devices are
 * opened on first use and kept in wheels_ until their pad goes.
 */
#include "render/Rumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "runtime/DeviceServices.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

// Decision settings.
constexpr double kLongGap = 0.1;          // s: a longer frame (a hitch, a pause) feels nothing
constexpr float kTeleport = 2;            // m past where the speed could carry it: a reset, not a crash
constexpr float kImpactAccel = 30;        // m/s²: sideways or along, beyond any brake (about 3 g)
constexpr float kImpactFullAccel = 150;   // m/s²: a full-strength jolt
constexpr float kKerbKick = 0.9f;         // m/s gained upwards within one frame
constexpr float kKerbFullKick = 3;        // m/s
constexpr double kImpactQuiet = 0.2;      // s after an impact pulse before the next
constexpr RumblePulse kWarning{0.6f, 0.6f, 400};
constexpr int kImpactMs = 250, kKerbMs = 120;
constexpr float kCentreStill = 0.15f;     // of full centring force, standing
constexpr float kCentreFullKmh = 90;      // km/h where it is full
constexpr float kCentreMax = 0.8f;
constexpr float kCentreStep = 0.05f;      // change before a wheel's spring is updated

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

std::optional<RumblePulse> RumbleDirector::Update(const RumbleSample& s) {
  const std::optional<RumbleSample> last = last_;
  // Stored before the early returns, so after a hitch or a jump the next sample is compared with
  // this one and not with an older one.
  last_ = s;
  quiet_ = std::max(0.0, quiet_ - s.dt);
  if (!last) return std::nullopt;
  // Comes before the frame-length and quiet checks, so a requested vibration is not lost to
  // either.
  if (s.vibrations > last->vibrations) return kWarning;
  if (s.dt <= 0 || s.dt > kLongGap) return std::nullopt;
  const Vec3 moved = s.position - last->position;
  // At 20 m/s and 0.02 s the reach is 0.4 m, so a move of more than 2.4 m counts as a jump. The
  // faster of the two speeds is used, since a crash may just have stopped the vehicle.
  const float reach = std::max(Flat(s.velocity), Flat(last->velocity)) * static_cast<float>(s.dt);
  if (Flat(moved) > reach + kTeleport) return std::nullopt;
  if (quiet_ > 0) return std::nullopt;
  const Vec3 dv = s.velocity - last->velocity;
  const float accel = Flat(dv) / static_cast<float>(s.dt);
  if (accel > kImpactAccel) {
    // Losing 1.8 m/s in 0.02 s is 90 m/s², giving k = 60 / 120 = 0.5. The quiet time set next
    // holds back kerb kicks as well as impacts.
    const float k = std::clamp((accel - kImpactAccel) / (kImpactFullAccel - kImpactAccel), 0.25f, 1.0f);
    quiet_ = kImpactQuiet;
    return RumblePulse{k, k * 0.5f, kImpactMs};
  }
  if (dv.y > kKerbKick) {
    // A kick of 1.5 m/s gives k = 0.5, so 0.5 on high and 0.2 on low, the reverse balance of an
    // impact.
    const float k = std::clamp(dv.y / kKerbFullKick, 0.2f, 0.6f);
    return RumblePulse{k * 0.4f, k, kKerbMs};
  }
  return std::nullopt;
}

float RumbleDirector::Centring(float speedKmh) {
  const float t = std::clamp(std::abs(speedKmh) / kCentreFullKmh, 0.0f, 1.0f);
  return kCentreStill + (kCentreMax - kCentreStill) * t;
}

// A pad that is also a force-feedback device (a wheel): a spring to the centre, and kicks.
struct RumbleOutput::Wheel {
  SDL_GameController* pad = nullptr;
  SDL_Haptic* haptic = nullptr;
  int spring = -1, kick = -1;
  // Lies far enough below the range of Centring that the first comparison in Frame passes
  // kCentreStep and sends the spring.
  float centring = -1;
};

RumbleOutput::RumbleOutput() { SDL_InitSubSystem(SDL_INIT_HAPTIC); }

RumbleOutput::~RumbleOutput() {
  for (Wheel& w : wheels_)
    if (w.haptic) SDL_HapticClose(w.haptic);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

RumbleOutput::Wheel* RumbleOutput::WheelOf(SDL_GameController* pad) {
  for (Wheel& w : wheels_)
    if (w.pad == pad) return w.haptic ? &w : nullptr;
  Wheel w;
  w.pad = pad;
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
  if (stick && SDL_JoystickIsHaptic(stick) == 1) w.haptic = SDL_HapticOpenFromJoystick(stick);
  if (w.haptic && !(SDL_HapticQuery(w.haptic) & SDL_HAPTIC_SPRING)) {
    SDL_HapticClose(w.haptic);
    w.haptic = nullptr;
  }
  // Stored even without a usable device, so a plain pad is not probed again each frame. The
  // returned pointer holds only until wheels_ next changes.
  wheels_.push_back(w);
  return wheels_.back().haptic ? &wheels_.back() : nullptr;
}

void RumbleOutput::Frame(Runtime& rt, const std::vector<SDL_GameController*>& pads, double dt) {
  // Pads gone since the last frame lose their wheel state.
  std::erase_if(wheels_, [&](Wheel& w) {
    if (std::find(pads.begin(), pads.end(), w.pad) != pads.end()) return false;
    if (w.haptic) SDL_HapticClose(w.haptic);
    return true;
  });
  VehicleController* truck = VehicleKit::PlayerVehicle();
  const Rigidbody* body = truck ? truck->gameObject().GetComponent<Rigidbody>() : nullptr;
  // The positions and speeds of two different vehicles must not be compared as one motion.
  if (truck != truck_) director_.Reset();
  truck_ = truck;
  if (pads.empty() || !body) return;
  const std::optional<RumblePulse> pulse = director_.Update(
      {dt, truck->transform().position(), body->velocity(), DeviceServices::Of(rt).vibrations()});
  const float centring = RumbleDirector::Centring(Flat(body->velocity()) * 3.6f);
  for (SDL_GameController* pad : pads) {
    if (pulse)
      SDL_GameControllerRumble(pad, static_cast<Uint16>(pulse->low * 0xFFFF), static_cast<Uint16>(pulse->high * 0xFFFF),
                               static_cast<Uint32>(pulse->ms));
    Wheel* w = WheelOf(pad);
    if (!w) continue;
    // Measured against the last strength sent, so small changes add up until they count; one step
    // is about 7 km/h.
    if (std::abs(centring - w->centring) >= kCentreStep) {
      SDL_HapticEffect e{};
      e.type = SDL_HAPTIC_SPRING;
      e.condition.type = SDL_HAPTIC_SPRING;
      e.condition.length = SDL_HAPTIC_INFINITY;
      for (int a = 0; a < 3; ++a) {
        e.condition.right_sat[a] = e.condition.left_sat[a] = 0xFFFF;
        e.condition.right_coeff[a] = e.condition.left_coeff[a] = static_cast<Sint16>(centring * 0x7FFF);
      }
      if (w->spring < 0) {
        w->spring = SDL_HapticNewEffect(w->haptic, &e);
        if (w->spring >= 0) SDL_HapticRunEffect(w->haptic, w->spring, 1);
      } else {
        SDL_HapticUpdateEffect(w->haptic, w->spring, &e);
      }
      w->centring = centring;
    }
    if (pulse && (SDL_HapticQuery(w->haptic) & SDL_HAPTIC_CONSTANT)) {
      SDL_HapticEffect e{};
      e.type = SDL_HAPTIC_CONSTANT;
      e.constant.type = SDL_HAPTIC_CONSTANT;
      e.constant.direction.type = SDL_HAPTIC_CARTESIAN;
      e.constant.direction.dir[0] = 1;
      e.constant.length = static_cast<Uint32>(pulse->ms);
      e.constant.level = static_cast<Sint16>(pulse->low * 0x7FFF);
      // One effect per wheel is created and then reused with new values, so repeated pulses do not
      // use up the device's effect slots.
      if (w->kick < 0) w->kick = SDL_HapticNewEffect(w->haptic, &e);
      else SDL_HapticUpdateEffect(w->haptic, w->kick, &e);
      if (w->kick >= 0) SDL_HapticRunEffect(w->haptic, w->kick, 1);
    }
  }
}

}  // namespace truck::render
