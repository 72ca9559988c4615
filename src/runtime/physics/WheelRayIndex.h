#pragma once
// What the wheel rays are cast against. Every vehicle casts one short ray per wheel per step,
// and walking the broadphase tree for each (a scene holds about a thousand static solids) was a
// fifth of an autopilot run. Here the static solids are binned once in a grid over the ground
// plane; bodies, and solids placed by game code since the grid was built, are few and tried one
// by one. A ray tries exactly the objects whose broadphase volume it crosses, as a walk of the
// broadphase would, so it finds the same closest hit.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace truck {

class WheelRayIndex {
 public:
  // The static solids rays may hit; the grid is built at the next cast.
  void SetStatics(std::vector<btCollisionObject*> statics);
  // The bodies rays may hit (dynamic and kinematic), tried on every cast.
  void SetBodies(std::vector<btCollisionObject*> bodies);
  // A static solid of the grid was placed anew: from now on it is tried on every cast.
  void Moved(const btCollisionObject& solid);
  // Casts the ray from `from` to `to`, reporting hits to `cb` (which filters them and keeps the
  // closest) as btCollisionWorld::rayTest would.
  void Cast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);

 private:
  struct Entry {
    btCollisionObject* object;
    bool loose;  // moved since the grid was built: not looked up in the grid
  };
  void Build();
  int Cell(float v, float origin, int count) const;

  std::vector<Entry> statics_;
  std::vector<btCollisionObject*> bodies_;
  std::vector<btCollisionObject*> loose_;
  bool built_ = false;
  // The grid over x and z: cell c holds the entries cellEntries_[cellStart_[c] .. cellStart_[c+1]).
  float originX_ = 0, originZ_ = 0, cellSize_ = 1;
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> cellEntries_;
  // Entries met in this cast, so one spread over several cells is tried once.
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
  struct Candidate {
    btScalar entry;  // where the ray enters the object's volume, m from its start
    btCollisionObject* object;
  };
  std::vector<Candidate> candidates_;  // of the cast under way
};

}  // namespace truck
