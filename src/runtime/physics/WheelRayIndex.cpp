#include "runtime/physics/WheelRayIndex.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

namespace truck {
namespace {

constexpr float kMinCellSize = 8;       // m: a wheel ray (about 1.5 m) mostly falls in one cell
constexpr int kMaxCellsPerSide = 256;   // the grid's cell size grows past this
constexpr int kMaxCellsPerSolid = 1024; // a solid wider than this (the ground) is tried on every cast
constexpr float kVolumePad = 0.1f;      // m: more than the broadphase fattens a volume it updates
constexpr float kMaxExtent = 1e6f;      // m: a solid larger than this is tried on every cast

// The broadphase volume of an object: what its tree walk tests a ray against.
const btDbvtVolume* VolumeOf(const btCollisionObject& o) {
  const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
  return proxy && proxy->leaf ? &proxy->leaf->volume : nullptr;
}

}  // namespace

void WheelRayIndex::SetStatics(std::vector<btCollisionObject*> statics) {
  statics_.clear();
  statics_.reserve(statics.size());
  for (btCollisionObject* o : statics) {
    o->setUserIndex2(static_cast<int>(statics_.size()));
    statics_.push_back({o, false});
  }
  built_ = false;
}

void WheelRayIndex::SetBodies(std::vector<btCollisionObject*> bodies) { bodies_ = std::move(bodies); }

void WheelRayIndex::Moved(const btCollisionObject& solid) {
  if (!built_) return;  // the grid is built from where it is now
  const int i = solid.getUserIndex2();
  if (i < 0 || i >= static_cast<int>(statics_.size()) || statics_[i].object != &solid ||
      statics_[i].loose)
    return;
  statics_[i].loose = true;
  loose_.push_back(statics_[i].object);
}

int WheelRayIndex::Cell(float v, float origin, int count) const {
  return std::clamp(static_cast<int>(std::floor((v - origin) / cellSize_)), 0, count - 1);
}

void WheelRayIndex::Build() {
  built_ = true;
  loose_.clear();
  cellStart_.clear();
  cellEntries_.clear();
  cellsX_ = cellsZ_ = 0;
  seen_.assign(statics_.size(), 0);
  stamp_ = 0;

  struct Box {
    float x0, z0, x1, z1;
  };
  std::vector<Box> boxes(statics_.size());
  float gx0 = INFINITY, gz0 = INFINITY, gx1 = -INFINITY, gz1 = -INFINITY;
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    Entry& e = statics_[i];
    e.loose = false;
    const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    const btDbvtVolume* volume = VolumeOf(*e.object);
    if (!proxy || !volume) {
      e.loose = true;
      continue;  // not in the world: never hit
    }
    Box b{std::min<float>(proxy->m_aabbMin.x(), volume->Mins().x()) - kVolumePad,
          std::min<float>(proxy->m_aabbMin.z(), volume->Mins().z()) - kVolumePad,
          std::max<float>(proxy->m_aabbMax.x(), volume->Maxs().x()) + kVolumePad,
          std::max<float>(proxy->m_aabbMax.z(), volume->Maxs().z()) + kVolumePad};
    const bool sane = std::isfinite(b.x0) && std::isfinite(b.z0) && std::isfinite(b.x1) &&
                      std::isfinite(b.z1) && b.x1 - b.x0 < kMaxExtent && b.z1 - b.z0 < kMaxExtent;
    if (!sane) {
      e.loose = true;
      loose_.push_back(e.object);
      continue;
    }
    boxes[i] = b;
    gx0 = std::min(gx0, b.x0);
    gz0 = std::min(gz0, b.z0);
    gx1 = std::max(gx1, b.x1);
    gz1 = std::max(gz1, b.z1);
  }
  if (gx0 > gx1) return;  // nothing to bin

  originX_ = gx0;
  originZ_ = gz0;
  cellSize_ = std::max(kMinCellSize, std::max(gx1 - gx0, gz1 - gz0) / kMaxCellsPerSide);
  cellsX_ = Cell(gx1, gx0, kMaxCellsPerSide + 1) + 1;
  cellsZ_ = Cell(gz1, gz0, kMaxCellsPerSide + 1) + 1;
  cellStart_.assign(static_cast<std::size_t>(cellsX_) * cellsZ_ + 1, 0);

  // Two passes: count each cell's entries, then place them.
  auto each = [&](auto&& visit) {
    for (std::size_t i = 0; i < statics_.size(); ++i) {
      if (statics_[i].loose) continue;
      const Box& b = boxes[i];
      const int cx0 = Cell(b.x0, originX_, cellsX_), cx1 = Cell(b.x1, originX_, cellsX_);
      const int cz0 = Cell(b.z0, originZ_, cellsZ_), cz1 = Cell(b.z1, originZ_, cellsZ_);
      for (int z = cz0; z <= cz1; ++z)
        for (int x = cx0; x <= cx1; ++x) visit(static_cast<std::size_t>(z) * cellsX_ + x, static_cast<int>(i));
    }
  };
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    Entry& e = statics_[i];
    if (e.loose) continue;
    const Box& b = boxes[i];
    const long cells = long(Cell(b.x1, originX_, cellsX_) - Cell(b.x0, originX_, cellsX_) + 1) *
                       (Cell(b.z1, originZ_, cellsZ_) - Cell(b.z0, originZ_, cellsZ_) + 1);
    if (cells > kMaxCellsPerSolid) {
      e.loose = true;
      loose_.push_back(e.object);
    }
  }
  each([&](std::size_t cell, int) { ++cellStart_[cell + 1]; });
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellEntries_.resize(static_cast<std::size_t>(cellStart_.back()));
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  each([&](std::size_t cell, int i) { cellEntries_[static_cast<std::size_t>(fill[cell]++)] = i; });
}

void WheelRayIndex::Cast(const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& cb) {
  if (!built_) Build();
  // The ray as the broadphase walk sets it up.
  btVector3 dir = to - from;
  dir.normalize();
  const btVector3 inv(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0],
                      dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                      dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
  unsigned signs[3] = {inv[0] < 0, inv[1] < 0, inv[2] < 0};
  const btScalar lambdaMax = dir.dot(to - from);
  btTransform fromT, toT;
  fromT.setIdentity();
  fromT.setOrigin(from);
  toT.setIdentity();
  toT.setOrigin(to);

  auto crosses = [&](const btCollisionObject& o, btScalar& entry) {
    const btDbvtVolume* volume = VolumeOf(o);
    if (!volume) return false;
    const btVector3 bounds[2] = {volume->Mins(), volume->Maxs()};
    return btRayAabb2(from, inv, signs, bounds, entry, 0, lambdaMax);
  };
  auto test = [&](btCollisionObject* o) {
    if (!cb.needsCollision(o->getBroadphaseHandle())) return;
    btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
  };
  // A body has moved since the step that set its volume: each one crossed is tried.
  for (btCollisionObject* o : bodies_) {
    btScalar entry = 1;
    if (cb.m_closestHitFraction != 0 && crosses(*o, entry)) test(o);
  }
  // Static solids crossed, nearest entry first: once a hit is nearer than the next entry, none
  // further on can be nearer (the road slab hides the ground under it).
  candidates_.clear();
  auto consider = [&](btCollisionObject* o) {
    btScalar entry = 1;
    if (crosses(*o, entry)) candidates_.push_back({entry, o});
  };
  for (btCollisionObject* o : loose_) consider(o);
  const float x0 = static_cast<float>(std::min(from.x(), to.x())), x1 = static_cast<float>(std::max(from.x(), to.x()));
  const float z0 = static_cast<float>(std::min(from.z(), to.z())), z1 = static_cast<float>(std::max(from.z(), to.z()));
  if (cellsX_ > 0 && x1 >= originX_ && z1 >= originZ_ && x0 <= originX_ + cellSize_ * cellsX_ &&
      z0 <= originZ_ + cellSize_ * cellsZ_) {
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0u);
      stamp_ = 1;
    }
    const int cx0 = Cell(x0, originX_, cellsX_), cx1 = Cell(x1, originX_, cellsX_);
    const int cz0 = Cell(z0, originZ_, cellsZ_), cz1 = Cell(z1, originZ_, cellsZ_);
    for (int z = cz0; z <= cz1; ++z)
      for (int x = cx0; x <= cx1; ++x) {
        const std::size_t cell = static_cast<std::size_t>(z) * cellsX_ + x;
        for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
          const int i = cellEntries_[static_cast<std::size_t>(k)];
          if (statics_[i].loose || seen_[i] == stamp_) continue;
          seen_[i] = stamp_;
          consider(statics_[i].object);
        }
      }
  }
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [](const Candidate& a, const Candidate& b) { return a.entry < b.entry; });
  for (const Candidate& c : candidates_) {
    // A static volume holds its shape with the contact margin to spare, so a hit is never
    // nearer than the entry into the volume.
    if (cb.m_closestHitFraction == 0 || c.entry > cb.m_closestHitFraction * lambdaMax) break;
    test(c.object);
  }
}

}  // namespace truck
