/*
 * Keeps the state of several scene components: named animator flags, legacy clips, timelines,
 * particle effects and movement along waypoints. Apart from Animator, each moves on by
 * Time::deltaTime() in its Update. Calls such as Play, Stop and Pause only change flags and times,
 * which the next Update then acts on. Nothing is drawn here; particle counts, for example, are
 * computed from elapsed time. The registrations at the end expose fields and operations by name.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace truck {

// ---------------------------------------------------------------- Animator

void Animator::SetBool(std::string_view name, bool value) {
  // An empty parameter list accepts any name. Once names are listed, an unlisted one is warned
  // about and ignored.
  if (!parameters.empty() &&
      std::find(parameters.begin(), parameters.end(), name) == parameters.end()) {
    Log::Warning("[Animator] '" + gameObject().Path() + "' has no parameter '" + std::string(name) + "'");
    return;
  }
  auto it = bools_.find(name);
  // A new flag starts as false, so setting it to false first does not count as a change, while
  // setting it to true does.
  if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
  if (it->second != value) ++changes_;
  it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// ---------------------------------------------------------------- legacy Animation

void FieldTraits<AnimationClipInfo>::Read(FieldReader& r, AnimationClipInfo& clip) {
  FieldReader* name = r.OptionalMember("name");
  if (!name) {  // a bare name: a one-second clip
    clip = {r.ReadString(), 1, false};
    return;
  }
  clip.name = name->ReadString();
  // A negative length becomes 0. A member that is absent leaves the clip's present value alone.
  if (FieldReader* l = r.Member("length")) clip.length = std::max(0.0, l->ReadNumber());
  if (FieldReader* l = r.Member("loop")) clip.loop = l->ReadBool();
}

bool Animation::HasClip(std::string_view name) const {
  return std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c.name == name; });
}

// With no default clip named, the first in the list is played.
bool Animation::Play() { return Play(clip.empty() && !clips.empty() ? clips[0].name : clip); }

bool Animation::Play(std::string_view name) {
  auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.name == name; });
  if (it == clips.end()) {
    Log::Warning("[Animation] '" + gameObject().Path() + "' has no clip '" + std::string(name) + "'");
    return false;
  }
  // The clip's values are copied, so Update needs no lookup. Playing the same clip again restarts
  // it.
  playing_ = it->name;
  time_ = 0;
  length_ = it->length;
  loop_ = it->loop;
  return true;
}

void Animation::Stop() {
  playing_.clear();
  time_ = 0;
}

void Animation::OnEnable() {
  if (playAutomatically && (!clip.empty() || !clips.empty())) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  if (playing_.empty()) return;
  time_ += Time::deltaTime();
  if (time_ < length_) return;
  // The overshoot is kept: a 2 s clip at 2.1 s goes on from 0.1 s. A looping clip of length 0
  // stops instead, as fmod by zero gives no number.
  if (loop_ && length_ > 0) time_ = std::fmod(time_, length_);
  else Stop();
}

// ---------------------------------------------------------------- PlayableDirector

void PlayableDirector::Play() {
  // Starts over after the end was reached, but goes on from the current time after Pause.
  if (reachedEnd_ || time_ >= duration) time_ = 0;
  reachedEnd_ = false;
  playing_ = true;
}

void PlayableDirector::Pause() { playing_ = false; }
void PlayableDirector::Resume() { playing_ = true; }

void PlayableDirector::Stop() {
  playing_ = false;
  reachedEnd_ = false;
  time_ = 0;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
void PlayableDirector::SetTime(double t) { time_ = std::clamp(t, 0.0, std::max(0.0, duration)); }

void PlayableDirector::OnEnable() {
  if (playOnAwake) {
    Stop();
    Play();
  }
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  switch (extrapolationMode) {
    case DirectorWrapMode::Loop:
      time_ = duration > 0 ? std::fmod(time_, duration) : 0;
      break;
    // Hold leaves playing_ set, so each later Update comes back here and pins the time to the end;
    // None stops playing.
    case DirectorWrapMode::Hold:
      time_ = duration;
      reachedEnd_ = true;
      break;
    case DirectorWrapMode::None:
      time_ = duration;
      reachedEnd_ = true;
      playing_ = false;
      break;
  }
}

// ---------------------------------------------------------------- ParticleSystem

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  // Without children only this component is visited. With them the walk covers every particle
  // system on this object and on all objects below it.
  if (!withChildren) {
    f(*this);
    return;
  }
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    for (auto* p : o.GetComponents<ParticleSystem>()) f(*p);
    for (auto& ch : o.children()) walk(*ch);
  };
  walk(gameObject());
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // A paused system goes on from its time; any other starts from 0.
    if (!p.paused_) p.time_ = 0;
    p.playing_ = p.emitting_ = true;
    p.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // Only the first Stop starts the fade, so repeating it does not prolong it. playing_ stays set
    // until Update has counted the fade out.
    if (p.playing_ && p.emitting_) p.sinceStop_ = 0;
    p.emitting_ = false;  // live particles fade out over their lifetime
    p.paused_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p.playing_) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // A system that was only fading out ends at once; one still emitting keeps playing.
    if (!p.emitting_) p.playing_ = false;
    p.sinceStop_ = p.startLifetime;
  });
}

int ParticleSystem::particleCount() const {
  if (!playing_) return 0;
  // Seconds' worth of emission still alive, times the rate. At 10 per second and a 2 s lifetime,
  // there are 5 particles after 0.5 s and 20 from 2 s on; 1.5 s after a stop from there, 5 are
  // left.
  double alive = emitting_ ? std::min(time_, startLifetime) : std::max(0.0, startLifetime - sinceStop_);
  return static_cast<int>(std::floor(alive * std::max(0.0f, emissionRate)));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = emitting_ = paused_ = false;
  time_ = 0;
}

void ParticleSystem::Update() {
  if (!playing_ || paused_) return;
  const double dt = Time::deltaTime();
  if (emitting_) {
    time_ += dt;
    // Reaching the duration ends emission, not playing. With a duration of 3 s and a lifetime of 2
    // s, playing_ clears about 5 s after the start.
    if (!looping && time_ >= duration) {
      emitting_ = false;
      sinceStop_ = 0;
    }
    return;
  }
  sinceStop_ += dt;
  if (sinceStop_ >= startLifetime) playing_ = false;
}

// ---------------------------------------------------------------- WaypointFollower

void WaypointFollower::Restart() {
  // The object is not moved back: it heads for waypoint 0 from where it stands.
  currentWaypoint = 0;
  finished_ = false;
}

namespace {
void Face(Transform& t, Vec3 d) {
  const float len = d.Length();
  // Too short a direction has no usable heading, so the rotation stays. Otherwise yaw runs from +z
  // towards +x, so (1, 0, 0) gives 90 degrees, and looking up gives a negative pitch. The clamp
  // keeps rounding from pushing asin out of its range.
  if (len <= 1e-4f) return;
  d = d / len;
  const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  t.SetRotation(Quat::Euler(pitch, yaw, 0));
}
}  // namespace

void WaypointFollower::Update() {
  if (finished_ || waypoints.Length() == 0 || speed <= 0) return;
  // Advance goes first: FaceLookTarget needs the new position and waypoint, and its rotation
  // replaces the travel direction.
  Advance();
  FaceLookTarget();
}

void WaypointFollower::FaceLookTarget() {
  const int n = std::min(waypoints.Length(), lookAt.Length());
  if (n == 0) return;
  // currentWaypoint equals the waypoint count once the path is done, and lookAt may be the shorter
  // list; the clamp then keeps the last shared entry.
  const int to = std::clamp(currentWaypoint, 0, n - 1);
  GameObject* next = lookAt[to].get();
  GameObject* prev = to > 0 ? lookAt[to - 1].get() : nullptr;
  // A missing look target is replaced by its neighbour, so the view holds still instead of
  // blending. With both missing the rotation is left alone.
  if (!next) next = prev;
  if (!prev) prev = next;
  if (!next) return;
  // How far along the leg from the previous waypoint the object is (1 once past the last).
  double along = 1;
  GameObject* legEnd = waypoints[to].get();
  GameObject* legStart = to > 0 ? waypoints[to - 1].get() : nullptr;
  if (!finished_ && legEnd && legStart) {
    // On a leg of 10 with 4 left, along is 0.6, so the look point lies 60% of the way from the
    // previous target to the next. A leg of no length counts as done, which avoids dividing by
    // zero.
    const double leg = Distance(legStart->transform().position(), legEnd->transform().position());
    const double left = Distance(transform().position(), legEnd->transform().position());
    along = leg > 1e-6 ? std::clamp(1 - left / leg, 0.0, 1.0) : 1.0;
  }
  const Vec3 a = prev->transform().position(), b = next->transform().position();
  const Vec3 target = a + (b - a) * static_cast<float>(along);
  Face(transform(), target - transform().position());
}

void WaypointFollower::Advance() {
  const int n = waypoints.Length();
  Transform& t = transform();
  double budget = speed * Time::deltaTime();
  // Leftover distance carries past a reached waypoint, so the speed along the path is exact.
  for (int guard = 0; budget > 0 && guard <= n; ++guard) {
    // Also catches an index that was out of range from the start, since currentWaypoint is a
    // registered field.
    if (currentWaypoint < 0 || currentWaypoint >= n) {
      if (!loop) {
        finished_ = true;
        return;
      }
      currentWaypoint = 0;
    }
    GameObject* target = waypoints[currentWaypoint].get();
    // An empty entry is skipped without using up distance. The guard still counts it, so a list of
    // only empty entries ends the loop.
    if (!target) {
      ++currentWaypoint;
      continue;
    }
    const Vec3 here = t.position();
    const Vec3 to = target->transform().position() - here;
    const double dist = to.Length();
    if (faceTravelDirection) Face(t, to);
    // The budget runs out on this leg. With 2 to go and 0.5 to spend, the object moves a quarter
    // of the way.
    if (dist > budget) {
      t.SetPosition(here + to * static_cast<float>(budget / dist));
      return;
    }
    t.SetPosition(target->transform().position());
    budget -= dist;
    if (dist > 1e-6) guard = 0;  // waypoints on one spot must not spin this loop forever
    ++currentWaypoint;
    // Finishes in the same frame as the last waypoint is reached. A looping path wraps to 0 on the
    // next pass instead.
    if (currentWaypoint >= n && !loop) {
      finished_ = true;
      return;
    }
  }
}

TRUCK_REGISTER_COMPONENT(Animator, [](auto& c) {
  c.Field("parameters", &Animator::parameters);
  c.Field("speed", &Animator::speed);
});
TRUCK_REGISTER_COMPONENT(Animation, [](auto& c) {
  c.Field("clips", &Animation::clips);
  c.Field("clip", &Animation::clip);
  c.Field("playAutomatically", &Animation::playAutomatically);
  // Play has two overloads; the cast picks the one that takes a clip name.
  c.Op("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play));
  c.Op("Stop", &Animation::Stop);
});
TRUCK_REGISTER_COMPONENT(PlayableDirector, [](auto& c) {
  c.Field("duration", &PlayableDirector::duration);
  c.Field("playOnAwake", &PlayableDirector::playOnAwake);
  c.Field("extrapolationMode", &PlayableDirector::extrapolationMode);
  c.Op("Play", &PlayableDirector::Play);
  c.Op("Pause", &PlayableDirector::Pause);
  c.Op("Resume", &PlayableDirector::Resume);
  c.Op("Stop", &PlayableDirector::Stop);
});
TRUCK_REGISTER_COMPONENT(ParticleSystem, [](auto& c) {
  c.Field("playOnAwake", &ParticleSystem::playOnAwake);
  c.Field("looping", &ParticleSystem::looping);
  c.Field("duration", &ParticleSystem::duration);
  c.Field("emissionRate", &ParticleSystem::emissionRate);
  c.Field("startLifetime", &ParticleSystem::startLifetime);
  c.Field("startColor", &ParticleSystem::startColor);
  c.Op("Play", &ParticleSystem::Play);
  c.Op("Stop", &ParticleSystem::Stop);
  c.Op("Pause", &ParticleSystem::Pause);
  c.Op("Clear", &ParticleSystem::Clear);
});
TRUCK_REGISTER_COMPONENT(WaypointFollower, [](auto& c) {
  c.Field("waypoints", &WaypointFollower::waypoints);
  c.Field("speed", &WaypointFollower::speed);
  c.Field("loop", &WaypointFollower::loop);
  c.Field("faceTravelDirection", &WaypointFollower::faceTravelDirection);
  c.Field("currentWaypoint", &WaypointFollower::currentWaypoint);
  c.Field("lookAt", &WaypointFollower::lookAt);
  c.Op("Restart", &WaypointFollower::Restart);
});

}  // namespace truck
