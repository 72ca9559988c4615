#pragma once
// The physics world of a runtime, on Bullet. Components tell it when they are switched on or
// off; it (re)builds the Bullet objects of the affected scene objects lazily at the start of the
// next step, so the order in which a scene's components are enabled does not matter.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Physics.h"
#include "runtime/RuntimeSystem.h"

class btVector3;

namespace truck {

class Runtime;

class PhysicsWorld : public RuntimeSystem {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;

  // The world of `runtime`, installed on first use.
  static PhysicsWorld& Of(Runtime& runtime);
  static PhysicsWorld* Find(Runtime& runtime);

  void OnFixedStep(double dt) override;
  void OnFrameEnd(double dt) override;

  // --- from the components ---
  void ComponentEnabled(Component& c);
  void ComponentDisabled(Component& c);
  void RebuildObject(GameObject& o);
  void JointEnabled(Joint& j);
  void JointDisabled(Joint& j);
  // A vehicle held on its brakes with nothing to drive it may fall asleep when it stands still;
  // the kit says so before every step. Asleep it casts no wheel rays; it wakes when this turns
  // false, when it is placed, pushed or given a velocity, or when ground near it moves.
  void SetMayRest(const Rigidbody& rb, bool mayRest);

  // --- queries ---
  // Applies pending builds and placements now (queries and tests call it).
  void Sync();
  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit);
  // Sweeps a sphere of `radius` from `from` to `to` against the solids, leaving out the body of
  // `ignore` (may be null). Returns the share of the way it travels free (1 when nothing is hit).
  float SphereCast(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore);
  // SphereCast without applying pending builds and placements first: for a caller that sweeps
  // several times in a row after one Sync (the camera rig).
  float SweepSphere(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore);
  std::size_t BodyCount() const;
  // True while the body of `rb` is asleep (SetMayRest).
  bool Resting(const Rigidbody& rb) const;
  std::size_t TriggerPairCount() const { return pairs_.size(); }
  unsigned long long NextSerial() { return ++serial_; }

 private:
  struct Impl;
  struct Record;
  struct Body;
  struct Solid;
  struct JointRec;
  struct Pair {
    Collider* trigger;
    Rigidbody* body;
    unsigned long long a, b;  // serials, for the order of callbacks
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return trigger == o.trigger && body == o.body; }
  };

  void MarkDirty(GameObject& o);
  void Teardown(GameObject& o);
  void Build(GameObject& o);
  void BuildBody(Record& r, Rigidbody& rb);
  void AddSolids(Record& r, bool attachToBody);
  void SyncJoints();
  void ApplyPlacements();
  void PreStep(double dt);
  void PostStep(double dt);
  void UpdateTriggers();
  void Dispatch(const Pair& p, bool enter);
  void RefreshLists();
  void WakeRestingNear(const btVector3& lo, const btVector3& hi);
  bool Live(const Component* c) const { return live_.count(c) > 0; }

  Runtime& runtime_;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  std::vector<std::unique_ptr<Record>> records_;  // in build order, for determinism
  // Flat views of records_ for the per-step loops (rebuilt when records_ changes), so that a
  // step or a query touches only what it needs: a scene holds about a thousand static solids.
  struct Placement {
    const Transform* transform;
    unsigned long long version;  // of a solid: the transform version it was placed at
    Record* record;
    Solid* solid;  // null: the record's body (whose version is Body::version)
  };
  std::vector<Placement> placements_;  // bodies and free-standing solids, in build order
  std::vector<Record*> bodies_;        // records with a body, in build order
  std::vector<Solid*> attached_;       // triggers riding on a body
  bool listsDirty_ = false;
  bool staticsChanged_ = false;  // the static solids the wheel rays may hit
  std::unordered_map<const GameObject*, Record*> index_;
  std::vector<std::weak_ptr<GameObject>> dirty_;
  std::unordered_map<const GameObject*, std::size_t> dirtyIndex_;  // where each object is in dirty_
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::unordered_set<const Component*> live_;  // enabled physics components
  std::vector<Pair> pairs_;                    // trigger overlaps of the last step, sorted
  unsigned long long serial_ = 0;
  double lastDt_ = 0.02;
};

}  // namespace truck
