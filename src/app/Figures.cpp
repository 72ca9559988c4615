// `truckgame figures [--truck T] [--trailer]`: the driving figures of a catalogue truck, alone or
// with the loaded trailer, each manoeuvre driven headless on a test ground built in code; one
// line per figure (docs/physics.md says how each is measured).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/FiguresRig.h"
#include "app/RuntimeSetup.h"
#include "level/speed.h"
#include "runtime/PlayerInput.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

constexpr double kStep = 0.02;             // s: one physics step per frame
constexpr float kGravity = 9.81f;          // m/s²
constexpr float kBrakeFrom = 50;           // km/h
constexpr float kStoppedKmh = 0.1f;        // km/h: counts as stopped
constexpr float kReverseFrom = 10;         // km/h
constexpr float kWalkingPace = 5;          // km/h through the turning circle
constexpr float kPaceGain = 0.3f;          // throttle per km/h under walking pace
constexpr float kSweptFrom = 90;           // degrees into the turn: the swept circle counts from here
constexpr double kTurnApproach = 15;       // s straight ahead before the lock goes on
constexpr double kParkedTime = 60;         // s
constexpr double kTopSpeedTime = 240;      // s of full throttle
constexpr float kLaneChangeSpeed = 80;    // km/h
constexpr float kLaneWidth = 3.5f;         // m to the next lane's centre
constexpr float kLaneGain = 0.6f;          // steer per m off the new lane's centre
constexpr float kHeadingGain = 0.4f;       // steer per degree of heading off the road
constexpr double kLaneChangeTime = 12;     // s from the start of the change to the reading
constexpr double kGiveUp = 120;            // s: a manoeuvre that has not ended by then fails
constexpr float kRunOut = 1800;          // m ahead of the start: the test ground ends soon after
constexpr float kTyreHalfWidth = 0.225f;   // m: the outer edge of a steered wheel

struct Rig {
  Runtime& rt;
  FiguresRig parts;
  VehicleController& truck() const { return *parts.truck; }
  void Step() const { rt.Frame(); }
  double Now() const { return rt.time().time; }
  Vec3 Where() const { return truck().transform().position(); }
};

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Full throttle from rest: the seconds to `kmh` (or -1).
double TimeTo(const Rig& r, float kmh) {
  r.truck().input = {1, 0, 0, 0};
  const double start = r.Now();
  while (r.truck().speed() < kmh)
    if (r.Now() - start > kGiveUp) return -1;
    else r.Step();
  return r.Now() - start;
}

// Full brake from 50 km/h: metres to a stop.
float Braking(const Rig& r, float& g) {
  if (TimeTo(r, kBrakeFrom) < 0) return -1;
  const float v = r.truck().speed() / 3.6f;
  const Vec3 from = r.Where();
  r.truck().input = {0, 1, 0, 0};
  for (double start = r.Now(); r.truck().speed() > kStoppedKmh && r.Now() - start < kGiveUp;) r.Step();
  const float d = Flat(r.Where(), from);
  g = d > 0 ? v * v / (2 * d) / kGravity : 0;
  return d;
}

// Backwards at 10 km/h, then nothing pressed: metres to a stop.
float ReverseRelease(const Rig& r) {
  r.truck().input = {0, 1, 0, 0};  // held at a standstill it engages reverse, then drives back
  for (double start = r.Now(); r.truck().speed() > -kReverseFrom; r.Step())
    if (r.Now() - start > kGiveUp) return -1;
  const Vec3 from = r.Where();
  r.truck().input = {};
  for (double start = r.Now(); std::fabs(r.truck().speed()) > kStoppedKmh && r.Now() - start < kGiveUp;) r.Step();
  return Flat(r.Where(), from);
}

// The footprint of a body's box colliders on the ground: nearest and farthest from `c`.
void Reach(const GameObject& body, const Vec3& c, float& nearest, float& farthest) {
  const Transform& t = body.transform();
  for (const BoxCollider* box : body.GetComponents<BoxCollider>()) {
    const Vec3 h = box->size * 0.5f;
    // The rectangle's nearest point to the centre, in the body's frame (its tilt is small).
    const Vec3 local = t.rotation().Conjugate().Rotate(c - t.position());
    const float nx = std::clamp(local.x, box->center.x - h.x, box->center.x + h.x);
    const float nz = std::clamp(local.z, box->center.z - h.z, box->center.z + h.z);
    nearest = std::min(nearest, Flat(t.position() + t.rotation().Rotate({nx, local.y, nz}), c));
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vec3 corner = box->center + Vec3{sx * h.x, 0, sz * h.z};
        farthest = std::max(farthest, Flat(t.position() + t.rotation().Rotate(corner), c));
      }
  }
}

struct Circle {
  float outer = -1, inner = -1, kerb = -1;  // m
};

// Straight ahead at walking pace, then full right lock for one whole turn of the truck's heading
// (the swept-circle manoeuvre: a trailer cuts in as it follows). The centre of the circle is the
// mean of the truck's positions over the turn; outer and inner are the farthest and nearest any
// body comes, the kerb radius is the outer edge of the outer steered wheel's track.
Circle TurningCircle(const Rig& r) {
  float steer = 0;
  auto pace = [&] {
    const float gap = kWalkingPace - r.truck().speed();
    r.truck().input = {std::clamp(gap * kPaceGain, 0.0f, 1.0f), gap < -1 ? 0.3f : 0.0f, steer, 0};
    r.Step();
  };
  for (double start = r.Now(); r.Now() - start < kTurnApproach;) pace();
  steer = 1;
  // The lock is reached within a step; the truck's own circle starts there.
  std::vector<Vec3> track;
  float turned = 0, last = 0;
  auto heading = [&] {
    const Vec3 f = r.truck().transform().forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  };
  last = heading();
  Circle c;
  std::vector<Vec3> wheelTrack;
  std::vector<GameObject*> bodies{&r.truck().gameObject()};
  if (r.parts.trailer && r.parts.trailer->IsAttached()) bodies.push_back(&r.parts.trailer->gameObject());
  std::vector<std::vector<std::pair<Vec3, Quat>>> history(bodies.size());
  for (double start = r.Now(); turned < 360 && r.Now() - start < kGiveUp;) {
    pace();
    const float h = heading();
    float d = h - last;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    turned += std::fabs(d);
    last = h;
    track.push_back(r.Where());
    // The swept circle leaves out the way in: a trailer still trails back along it.
    for (std::size_t i = 0; i < bodies.size() && turned >= kSweptFrom; ++i)
      history[i].push_back({bodies[i]->transform().position(), bodies[i]->transform().rotation()});
    for (const WheelCollider* w : r.truck().wheels())
      if (w->steerAngle != 0) wheelTrack.push_back(w->transform().position());
  }
  if (turned < 360 || track.empty()) return c;
  Vec3 centre{};
  for (const Vec3& p : track) centre = centre + p;
  centre = centre * (1.0f / static_cast<float>(track.size()));
  float nearest = 1e9f, farthest = 0;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    for (const auto& [p, q] : history[i]) {
      bodies[i]->transform().SetPositionAndRotation(p, q);  // the recorded pose, read only
      Reach(*bodies[i], centre, nearest, farthest);
    }
  float kerb = 0;
  for (const Vec3& w : wheelTrack) kerb = std::max(kerb, Flat(w, centre) + kTyreHalfWidth);
  c.outer = farthest;
  c.inner = nearest;
  c.kerb = kerb;
  return c;
}

struct Parked {
  int shownKmh = 0;  // the most the speedometer showed
  float movedCm = 0;
};

// Nothing pressed for a minute, engine running: what the speedometer shows, how far each
// vehicle moves.
Parked Park(const Rig& r) {
  r.truck().input = {};
  std::vector<GameObject*> bodies{&r.truck().gameObject()};
  if (r.parts.trailer) bodies.push_back(&r.parts.trailer->gameObject());
  std::vector<Vec3> from;
  for (GameObject* b : bodies) from.push_back(b->transform().position());
  Parked p;
  std::string text;
  for (double start = r.Now(); r.Now() - start < kParkedTime;) {
    r.Step();
    for (GameObject* b : bodies)
      if (const Rigidbody* rb = b->GetComponent<Rigidbody>()) {
        speed::Format(rb->velocity().Length() * 3.6f, text);
        p.shownKmh = std::max(p.shownKmh, std::atoi(text.c_str()));
      }
  }
  for (std::size_t i = 0; i < bodies.size(); ++i)
    p.movedCm = std::max(p.movedCm, 100 * Distance(bodies[i]->transform().position(), from[i]));
  return p;
}

struct LaneChange {
  float overshoot = 0;  // m past the next lane's centre
  float swing = 0;      // degrees: the most the trailer swung out of line
  float left = 0;       // degrees of heading and articulation left at the end
};

float Articulation(const Rig& r) {
  const VehicleTrailer* t = r.parts.trailer;
  if (!t || !t->IsAttached()) return 0;
  const Vec3 a = r.truck().transform().forward(), b = t->transform().forward();
  return std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z) * 180.0f / 3.14159265f;
}

// At 80 km/h into the next lane, steered as a driver would on the keys (the wheel turning at
// the keys' pace) towards the new lane's centre and straight along it.
LaneChange LaneChangeAt80(const Rig& r) {
  LaneChange lc;
  if (TimeTo(r, kLaneChangeSpeed) < 0) return {-1, -1, -1};
  const float x0 = r.Where().x;
  float steer = 0, heading = 0, most = 0;
  for (double start = r.Now(); r.Now() - start < kLaneChangeTime;) {
    const Vec3 f = r.truck().transform().forward();
    heading = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    const float aside = r.Where().x - x0;
    const float wanted = std::clamp(kLaneGain * (kLaneWidth - aside) - kHeadingGain * heading, -1.0f, 1.0f);
    const float rate = static_cast<float>(kStep) / DriverCommandApplier::kSteerRampTime;
    steer += std::clamp(wanted - steer, -rate, rate);
    const float gap = kLaneChangeSpeed - r.truck().speed();
    r.truck().input = {std::clamp(gap * kPaceGain, 0.0f, 1.0f), 0, steer, 0};
    r.Step();
    most = std::max(most, aside);
    lc.swing = std::max(lc.swing, std::fabs(Articulation(r)));
  }
  lc.overshoot = most - kLaneWidth;
  lc.left = std::max(std::fabs(heading), std::fabs(Articulation(r)));
  return lc;
}

float TopSpeed(const Rig& r) {
  r.truck().input = {1, 0, 0, 0};
  float top = 0;
  // Until the time is up or the end of the test ground is near.
  for (double start = r.Now(); r.Now() - start < kTopSpeedTime && r.Where().z < kRunOut; r.Step())
    top = std::max(top, r.truck().speed());
  return top;
}

void PrintParked(const char* what, const Parked& p) {
  std::printf("parked 60 s %s %d km/h %.1f cm\n", what, p.shownKmh, p.movedCm);
}

int Measure(Runtime& rt, bool trailer) {
  auto load = [&](FiguresGround g, bool uncoupled = false) { return Rig{rt, LoadFiguresRig(rt, g, uncoupled)}; };
  if (!load(FiguresGround::Flat).parts.truck) {
    std::fprintf(stderr, "truckgame figures: the rig has no truck\n");
    return 1;
  }
  std::printf("0-50 km/h %.1f s\n", TimeTo(load(FiguresGround::Flat), 50));
  float g = 0;
  const float d = Braking(load(FiguresGround::Flat), g);
  std::printf("braking from 50 km/h %.1f m %.2f g\n", d, g);
  const Circle c = TurningCircle(load(FiguresGround::Flat));
  std::printf("turning circle outer %.1f m inner %.1f m\n", c.outer, c.inner);
  std::printf("kerb radius %.1f m\n", c.kerb);
  std::printf("reverse release from 10 km/h %.1f m\n", ReverseRelease(load(FiguresGround::Flat)));
  PrintParked("flat", Park(load(FiguresGround::Flat)));
  PrintParked("8% slope", Park(load(FiguresGround::Slope)));
  if (trailer) {
    PrintParked("uncoupled flat", Park(load(FiguresGround::Flat, true)));
    PrintParked("uncoupled 8% slope", Park(load(FiguresGround::Slope, true)));
  }
  const LaneChange lc = LaneChangeAt80(load(FiguresGround::Flat));
  std::printf("lane change at 80 km/h overshoot %.1f m swing %.1f deg left %.1f deg\n", lc.overshoot, lc.swing, lc.left);
  std::printf("top speed %.1f km/h\n", TopSpeed(load(FiguresGround::Flat)));
  return 0;
}

int Figures(const std::vector<std::string>& args) {
  const char* usage = "usage: truckgame figures [--truck T] [--trailer] [--content DIR]\n";
  std::vector<std::string> rest;
  FiguresSetup setup;
  for (const std::string& a : args)
    if (a == "--trailer") setup.trailer = true;
    else rest.push_back(a);
  ParseResult parsed = ParseCommandLine(rest);
  Options& o = parsed.options;
  if (auto t = o.Value("--truck")) setup.truck = std::atoi(t->c_str());
  if (!parsed.error.empty() || setup.truck < 0) {
    if (!parsed.error.empty()) std::fprintf(stderr, "truckgame figures: %s\n", parsed.error.c_str());
    std::fputs(usage, stderr);
    return 2;
  }
  o.headless = true;
  o.frameStep = kStep;
  Log::SetStderrLevel(o.logLevel == LogLevel::Info ? LogLevel::Error : o.logLevel);
  Runtime rt(std::make_unique<VirtualClock>(o.frameStep));
  rt.AddSystem<SqlitePrefs>();  // measuring must not change the player's stored progress
  std::string e = RunSetupSteps(rt, o);
  if (e.empty()) e = PrepareFiguresRig(setup);
  if (!e.empty()) {
    std::fprintf(stderr, "truckgame figures: %s\n", e.c_str());
    return 1;
  }
  const int code = Measure(rt, setup.trailer);
  rt.Shutdown();
  return code;
}

const bool registered = RegisterSubcommand(
    {"figures", "figures [--truck T] [--trailer]   driving figures of a truck on a flat test ground", Figures});

}  // namespace
}  // namespace truck
