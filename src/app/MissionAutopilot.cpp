#include "app/MissionAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "level/RoutePath.h"
#include "menus/MainMenu.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

template <class T>
Ref<T> RefOf(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

constexpr float kPi = 3.14159265f;

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Squared flat distance from `p` to the segment a-b, and where along it (0..1) it is closest.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b, float& along) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  along = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  const float x = a.x + dx * along - p.x, z = a.z + dz * along - p.z;
  return x * x + z * z;
}

bool IsTrigger(const GameObject& o) {
  for (const Collider* c : o.GetComponents<Collider>())
    if (c->isTrigger) return true;
  return false;
}

void CollectTriggers(GameObject& o, std::vector<GameObject*>& out) {
  if (IsTrigger(o)) out.push_back(&o);
  for (const auto& ch : o.children()) CollectTriggers(*ch, out);
}

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

// What the autopilot reads of the loaded level: the truck, the end panels, the buttons it
// presses and the route arrows; the same for both play scenes.
struct MissionAutopilot::Scene {
  VehicleController* truck = nullptr;
  GameObject* complete = nullptr;
  GameObject* failed = nullptr;
  std::vector<GameObject*> buttons;  // pressed whenever shown
  std::vector<GameObject*> arrows;
  int level = 0;
};

MissionAutopilot::MissionAutopilot(Runtime& runtime) : runtime_(runtime) { Reset(); }
MissionAutopilot::~MissionAutopilot() = default;

MissionAutopilot& MissionAutopilot::Of(Runtime& runtime) {
  if (auto* a = runtime.GetSystem<MissionAutopilot>()) return *a;
  return runtime.AddSystem<MissionAutopilot>(runtime);
}

void MissionAutopilot::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (Autopilot* p = pilot_.get()) p->SetEnabled(on);
  routeOf_ = nullptr;
  if (on && outcome_ != Outcome::Playing) Reset();
}

double MissionAutopilot::levelTime() const { return runtime_.time().time - levelStart_; }

void MissionAutopilot::Reset() {
  outcome_ = Outcome::Playing;
  failure_.clear();
  legs_.clear();
  tracked_.clear();
  slowPoints_.clear();
  routeOf_ = trackedOf_ = nullptr;
  pressed_.clear();
  vehicles_.clear();
  vehiclesListed_ = false;
  levelStart_ = legStart_ = runtime_.time().time;
}

void MissionAutopilot::OnBeforeSceneUnload() {
  pilot_.Reset();
  vehicles_.clear();
  vehiclesListed_ = false;
  tracked_.clear();
  routeOf_ = trackedOf_ = nullptr;
}

void MissionAutopilot::OnSceneLoaded(const std::string&) { Reset(); }

MissionAutopilot::Scene MissionAutopilot::Look() const {
  Scene s;
  s.truck = VehicleKit::PlayerVehicle();
  auto add = [](std::vector<GameObject*>& to, const Ref<GameObject>& o) {
    if (GameObject* p = o.get()) to.push_back(p);
  };
  if (GamePlay* g = GamePlay::gamePlayInstance.get()) {
    s.complete = g->LevelCompletePanel.get();
    s.failed = g->levelFail.get();
    add(s.buttons, g->Startengine);
    if (!g->Buttons.empty()) add(s.buttons, g->Buttons.front());  // the wash bay's finish
    for (const auto& a : g->Arrows) add(s.arrows, a);
    s.level = MainMenu::levelno;
  } else if (OffroadGameplay* o = OffroadGameplay::instance.get()) {
    s.complete = o->LevelCompletePanel.get();
    s.failed = o->levelFail.get();
    add(s.buttons, o->Startengine);
    for (const auto& a : o->Arrows) add(s.arrows, a);
    s.level = MainMenu::OffroadLevelno;
  }
  return s;
}

// The leg being shown: a shown arrow (its trigger may wait to be shown further on, as a trailer
// brought in by a cutscene); with several, the one nearest the truck. `missing` names a shown arrow that has no path to follow.
RoutePath* MissionAutopilot::CurrentLeg(const Scene& s, std::string& missing) const {
  RoutePath* best = nullptr;
  float bestDistance = 1e30f;
  const Vec3 at = s.truck ? s.truck->transform().position() : Vec3{};
  for (GameObject* arrow : s.arrows) {
    if (!arrow->activeInHierarchy()) continue;
    RoutePath* leg = arrow->GetComponent<RoutePath>();
    if (!leg || leg->points.size() < 2) {
      missing = arrow->name() + (leg && !leg->targetTag.empty() ? " (" + leg->targetTag + ")" : "");
      continue;
    }
    float d = 1e30f, along = 0;
    for (std::size_t i = 1; i < leg->points.size(); ++i)
      d = std::min(d, SegmentDistance(at, leg->points[i - 1], leg->points[i], along));
    if (d < bestDistance) bestDistance = d, best = leg;
  }
  return best;
}

// The triggers that may end this leg: its target and every trigger on its arrow. Gates and stops
// on the way (all but the target) are where it slows down.
void MissionAutopilot::Track(RoutePath& leg) {
  std::vector<GameObject*> found;
  CollectTriggers(leg.gameObject(), found);
  GameObject* target = leg.target.get();
  if (target && std::find(found.begin(), found.end(), target) == found.end()) found.push_back(target);
  tracked_.clear();
  slowPoints_.clear();
  trackedOf_ = &leg;
  for (GameObject* t : found) {
    if (!t->activeSelf()) continue;
    tracked_.push_back({t->ref(), t->tag()});
    if (t != target) slowPoints_.push_back(t->transform().position());
  }
}

// A leg ends when the level switches one of its triggers off (the mission script does so on
// entry); gates and checkpoints stay on and never end one.
void MissionAutopilot::NoteReachedTriggers() {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    GameObject* t = it->trigger.get();
    if (t && t->activeSelf()) {
      ++it;
      continue;
    }
    Leg leg{static_cast<int>(legs_.size()) + 1, it->tag, levelTime()};
    legs_.push_back(leg);
    char line[160];
    std::snprintf(line, sizeof line, "[MissionAutopilot] leg %d %s reached at %.1f s", leg.number,
                  leg.tag.c_str(), leg.at);
    Log::Info(line);
    legStart_ = runtime_.time().time;
    routeOf_ = nullptr;
    it = tracked_.erase(it);
  }
}

void MissionAutopilot::PressButtons(const Scene& s) {
  const double now = runtime_.time().time;
  for (GameObject* o : s.buttons) {
    Button* b = o->GetComponent<Button>();
    if (!b || !b->IsActiveAndEnabled() || !b->interactable) continue;
    auto it = std::find_if(pressed_.begin(), pressed_.end(), [o](const auto& p) { return p.first == o; });
    if (it != pressed_.end() && now - it->second < pressInterval) continue;
    if (it == pressed_.end()) pressed_.push_back({o, now});
    else it->second = now;
    b->Press();
  }
}

float MissionAutopilot::TrafficSpeedCap(const VehicleController& truck, float limit) const {
  const Transform& t = truck.transform();
  const Quat toLocal = t.rotation().Conjugate();
  const Vec3 forward = t.forward();
  float gap = trafficSlowGap;
  if (!vehiclesListed_) {
    for (VehicleController* v : runtime_.FindComponents<VehicleController>(true))
      vehicles_.push_back(Ref<VehicleController>(std::static_pointer_cast<VehicleController>(v->shared_from_this())));
    vehiclesListed_ = true;
  }
  for (const Ref<VehicleController>& ref : vehicles_) {
    VehicleController* v = ref.get();
    if (!v || v == &truck || !v->gameObject().activeInHierarchy()) continue;
    // One that gives way to the truck (its drag raised) waits for the truck to pass.
    if (const Rigidbody* body = v->GetComponent<Rigidbody>(); body && body->drag > heldDrag) continue;
    const Vec3 local = toLocal.Rotate(v->transform().position() - t.position());
    if (local.z <= 0 || local.z >= gap || std::fabs(local.x) > trafficHalfWidth) continue;
    // Oncoming vehicles keep to their own lane; one that faces the truck head-on would only
    // stop for it and wait for ever.
    const Vec3 f = v->transform().forward();
    if (f.x * forward.x + f.z * forward.z < -0.5f) continue;
    gap = local.z;
  }
  if (gap >= trafficSlowGap) return limit;
  return limit * std::clamp((gap - trafficStopGap) / (trafficSlowGap - trafficStopGap), 0.0f, 1.0f);
}

// The route's turns come as many short steps (rounded corners), so the kit sees only small turns
// between two points: the corner ahead is judged by how much the path turns within cornerSpan,
// and the speed now is one from which the truck can still slow down to it.
float MissionAutopilot::CornerSpeedCap(const Vec3& at, int next, float limit) const {
  if (next < 0 || next >= static_cast<int>(route_.size())) return limit;
  const auto heading = [](const Vec3& a, const Vec3& b) { return std::atan2(b.x - a.x, b.z - a.z); };
  const auto turn = [](float a, float b) {
    float d = std::fabs(b - a);
    return d > kPi ? 2 * kPi - d : d;
  };
  float cap = limit, ahead = Flat(at, route_[next]);
  for (std::size_t i = static_cast<std::size_t>(next); i + 1 < route_.size() && ahead < cornerLookAhead; ++i) {
    // the turn of the path over the next cornerSpan metres from point i
    float turned = 0, span = 0;
    const Vec3* prev = i == static_cast<std::size_t>(next) ? &at : &route_[i - 1];
    float h = heading(*prev, route_[i]);
    for (std::size_t j = i; j + 1 < route_.size() && span < cornerSpan; ++j) {
      const float hn = heading(route_[j], route_[j + 1]);
      turned += turn(h, hn);
      h = hn;
      span += Flat(route_[j], route_[j + 1]);
    }
    const float corner = limit + (cornerSpeed - limit) * std::clamp(turned * 180 / kPi / 90.0f, 0.0f, 1.0f);
    const float v = corner / 3.6f;
    cap = std::min(cap, 3.6f * std::sqrt(v * v + 2 * cornerDeceleration * ahead));
    ahead += Flat(route_[i], route_[i + 1]);
  }
  return cap;
}

float MissionAutopilot::GateSpeedCap(const Vec3& at, float limit) const {
  for (const Vec3& p : slowPoints_)
    if (Flat(at, p) < gateSlowRange) return std::min(limit, gateSpeed);
  return limit;
}

void MissionAutopilot::Drive(VehicleController& truck, RoutePath* leg) {
  Autopilot* pilot = pilot_.get();
  if (!pilot || &pilot->gameObject() != &truck.gameObject()) {
    pilot = truck.GetComponent<Autopilot>();
    if (!pilot) pilot = &truck.gameObject().AddComponent<Autopilot>();
    pilot_ = RefOf(*pilot);
    pilot->SetEnabled(true);
    routeOf_ = nullptr;
  }
  const Rigidbody* body = truck.GetComponent<Rigidbody>();
  const bool held = !body || body->isKinematic || body->drag > heldDrag;
  const Vec3 at = truck.transform().position();
  const bool moved = Flat(at, lastPosition_) > rejoinDistance;
  lastPosition_ = at;
  if (!leg || !truck.engineRunning || held) {
    if (!pilot->finished() || routeOf_) pilot->SetRoute({});
    routeOf_ = nullptr;
    return;
  }
  if (routeOf_ != leg || moved) {
    // Join the path where the truck is: from the end of the nearest segment on.
    std::size_t from = 1;
    float best = 1e30f, along = 0;
    for (std::size_t i = 1; i < leg->points.size(); ++i) {
      const float d = SegmentDistance(at, leg->points[i - 1], leg->points[i], along);
      if (d < best) best = d, from = i;
    }
    route_.assign(leg->points.begin() + static_cast<long>(from), leg->points.end());
    pilot->SetRoute(route_);
    routeOf_ = leg;
  }
  pilot->cornerSpeed = cornerSpeed;
  pilot->targetSpeed = TrafficSpeedCap(truck, GateSpeedCap(at, CornerSpeedCap(at, pilot->currentWaypoint, leg->speedLimit)));
}

void MissionAutopilot::Fail(std::string why) {
  outcome_ = Outcome::Failed;
  failure_ = std::move(why);
  Log::Warning("[MissionAutopilot] " + failure_);
  if (Autopilot* p = pilot_.get()) p->SetRoute({});
}

void MissionAutopilot::OnFixedStep(double) {
  if (!enabled_ || outcome_ != Outcome::Playing) return;
  const Scene s = Look();
  if (!s.truck) return;
  NoteReachedTriggers();
  if (Shown(s.complete)) {
    outcome_ = Outcome::Complete;
    completedLevel_ = s.level;
    completedAt_ = levelTime();
    char line[120];
    std::snprintf(line, sizeof line, "[MissionAutopilot] level %d complete in %.1f s", s.level, completedAt_);
    Log::Info(line);
    if (Autopilot* p = pilot_.get()) p->SetRoute({});
    return;
  }
  const int next = static_cast<int>(legs_.size()) + 1;
  if (Shown(s.failed)) return Fail("level failed on leg " + std::to_string(next));
  PressButtons(s);

  std::string missing;
  RoutePath* leg = CurrentLeg(s, missing);
  if (!leg && !missing.empty())
    return Fail("leg " + std::to_string(next) + ": " + missing + " has no route path");
  if (leg && trackedOf_ != leg) Track(*leg);
  if (runtime_.time().time - legStart_ > legTimeLimit) {
    const std::string tag = leg ? leg->targetTag : std::string("(no route shown)");
    const Vec3 at = s.truck->transform().position();
    char why[240];
    std::snprintf(why, sizeof why, "leg %d %s not reached within %.0f s (truck at %.0f, %.0f, %.0f km/h, engine %s)",
                  next, tag.c_str(), legTimeLimit, at.x, at.z, s.truck->speed(),
                  s.truck->engineRunning ? "on" : "off");
    return Fail(why);
  }
  Drive(*s.truck, leg);
}

void ToggleMissionAutopilot(Runtime& runtime) {
  MissionAutopilot& a = MissionAutopilot::Of(runtime);
  a.SetEnabled(!a.enabled());
  Log::Info(a.enabled() ? "[MissionAutopilot] demo mode on" : "[MissionAutopilot] demo mode off");
}

}  // namespace truck
