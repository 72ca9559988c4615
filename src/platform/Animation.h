#pragma once
// Animation state: animators driven by boolean parameters, legacy clips played by name, cutscene
// timelines, particle effects. The poses themselves belong to the models; the engine keeps the
// state that game code sets and reads, advancing it in scaled game time.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace truck {

// A state machine driven by named parameters (a model's gates, doors, people, wipers).
class Animator : public Component {
 public:
  // Declared parameter names (scene data "parameters"). With a declared list, setting any other
  // name is a content mistake: it logs a warning and changes nothing.
  std::vector<std::string> parameters;
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  // False for a parameter never set.
  bool GetBool(std::string_view name) const;
  const std::map<std::string, bool, std::less<>>& booleans() const { return bools_; }
  // How many SetBool calls changed a value (what a model's transitions would react to).
  int changes() const { return changes_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  int changes_ = 0;
};

// A named clip of a legacy animation.
struct AnimationClipInfo {
  std::string name;
  double length = 1;  // seconds
  bool loop = false;
};
template <>
struct FieldTraits<AnimationClipInfo> {
  static void Read(FieldReader& r, AnimationClipInfo& clip);
};

// Legacy animation: clips played by name ("fly").
class Animation : public Component {
 public:
  std::vector<AnimationClipInfo> clips;
  std::string clip;             // the default clip's name
  bool playAutomatically = true;

  // Plays the default clip / the clip of that name from its start; false (warning) when there
  // is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(std::string_view name) const { return playing_ == name; }
  const std::string& playingClip() const { return playing_; }
  double time() const { return time_; }
  bool HasClip(std::string_view name) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::string playing_;
  double time_ = 0;
  double length_ = 0;
  bool loop_ = false;
};

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

// A cutscene timeline: plays from its start whenever its object becomes active.
class PlayableDirector : public Component {
 public:
  double duration = 10;  // seconds
  bool playOnAwake = true;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;

  void Play();   // from the current time (from the start after Stop or at the end)
  void Pause();
  void Resume();
  void Stop();   // back to the start
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  void SetTime(double t);
  // True once the end was reached (Hold keeps the last frame, None stops there).
  bool reachedEnd() const { return reachedEnd_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool reachedEnd_ = false;
  double time_ = 0;
};

// A particle effect (smoke, rain, spray). Plays while its object is active when playOnAwake.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool looping = true;
  double duration = 5;      // seconds of one emission cycle
  float emissionRate = 10;  // particles per second
  double startLifetime = 2; // seconds a particle lives
  Color startColor = Color::White();

  // With children, every particle system below this object does the same.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  // Live particles of a steady emission (what a renderer would draw).
  int particleCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  double time_ = 0;
  double sinceStop_ = 0;
};

// Moves its object along a path of waypoints at a set speed while enabled (animals, people,
// cutscene cameras).
class WaypointFollower : public Component {
 public:
  Array<Ref<GameObject>> waypoints;  // missing entries are skipped
  float speed = 5;                   // m/s along the path
  bool loop = false;                 // back to the first waypoint after the last
  bool faceTravelDirection = true;   // turn the object to look where it goes
  int currentWaypoint = 0;           // the waypoint being approached
  // Per waypoint, what the object looks at on reaching it; along a leg the view turns from the
  // previous waypoint's target to the next one's as the leg is travelled (a camera keeping its
  // subject in frame). Overrides faceTravelDirection where set; empty: not used.
  Array<Ref<GameObject>> lookAt;

  bool finished() const { return finished_; }
  // Starts the path again from the first waypoint.
  void Restart();

  void Update() override;

 private:
  void Advance();
  void FaceLookTarget();
  bool finished_ = false;
};

}  // namespace truck
