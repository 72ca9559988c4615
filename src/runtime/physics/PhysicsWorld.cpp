/*
 * Keeps a Bullet world in step with the game's components. A component change tears down the
 * Bullet objects of its game object and marks it; Sync then rebuilds what is marked, applies moved
 * transforms and renews joints. A fixed step runs Sync, PreStep, Bullet's own step, PostStep and
 * the trigger callbacks in that order. Transform versions tell a move by game code from a pose
 * written here. The records own the Bullet objects while the flat lists hold raw pointers into
 * them, so adding or removing a record must set listsDirty_.
 */
#include "runtime/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>

#include "runtime/Runtime.h"
#include "runtime/physics/KitVehicle.h"
#include "runtime/physics/LargeTriangleContacts.h"
#include "runtime/physics/WheelRayIndex.h"

namespace truck {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collision groups. Rays of the wheels and of Physics::Raycast use their own group, so that
// trigger volumes (which leave it out of their mask) are never hit.
enum : int { kStatic = 1, kDynamic = 2, kKinematic = 4, kTrigger = 8, kRay = 16 };
// Two objects meet only if each one's group is in the other's mask, so a new pairing has to be
// entered on both sides. Static shapes leave out kStatic and kTrigger: ground is not tested
// against ground or trigger volumes.
constexpr int kStaticMask = kDynamic | kRay;
constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kTrigger | kRay;
constexpr int kKinematicMask = kDynamic | kTrigger | kRay;
constexpr int kTriggerMask = kDynamic | kKinematic;
constexpr int kSolidMask = kStatic | kDynamic | kKinematic;

// Kept in a Bullet object's user index to say whether its untyped user pointer leads to a Body or
// a Solid. Set both together, because the casts rely on the tag.
enum : int { kTagBody = 1, kTagSolid = 2 };

// A vehicle held on its brakes falls asleep once it has moved slower than this for Bullet's two
// seconds; asleep, it casts no wheel rays and cannot creep.
constexpr float kRestSpeed = 0.05f;  // m/s
constexpr float kRestSpin = 0.05f;   // rad/s
constexpr float kWakeMargin = 1;     // m around a resting vehicle in which moved ground wakes it

btVector3 B(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 V(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion B(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// The game's Quat takes w first, Bullet's quaternion takes it last.
Quat Q(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
          static_cast<float>(q.z())};
}
btTransform Pose(const Vec3& p, const Quat& r) { return btTransform(B(r), B(p)); }

// A mirrored object, say with scale (-1, 1, 1), gets the size of the unmirrored one; negative
// extents would make no valid shape.
Vec3 AbsScale(const GameObject& o) {
  Vec3 s = o.transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// q and -q are the same rotation, so b is flipped when the two point apart; otherwise the blend
// would turn the long way round. Blending shortens the quaternion, hence the normalising.
Quat Nlerp(const Quat& a, Quat b, float t) {
  if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0) b = {-b.w, -b.x, -b.y, -b.z};
  return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
              a.z + (b.z - a.z) * t}
      .Normalized();
}

// Wheel rays: the closest solid hit that is not the vehicle itself.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(WheelRayIndex& index, const btCollisionObject* self) : index_(index), self_(self) {}
  // Null tells Bullet that the wheel hangs in the air; otherwise the result is the object hit,
  // with the point, normal and fraction of the ray filled in.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
      const btCollisionObject* self = nullptr;
      // The ray starts at the wheel's mount, often within the chassis' own shape, which would then
      // be the closest hit.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
    } cb(from, to);
    cb.self = self_;
    cb.m_collisionFilterGroup = kRay;
    cb.m_collisionFilterMask = kSolidMask;
    index_.Cast(from, to, cb);
    // If the closest hit is an object that does not push back, the wheel counts as airborne; what
    // lies behind that object is not looked for.
    if (!cb.hasHit() || !cb.m_collisionObject->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  WheelRayIndex& index_;
  const btCollisionObject* self_;
};

// A static triangle mesh with its collision tree, shared by every collider of the same corners:
// building the tree of a terrain is a large part of a level's first step, and a restart or the
// next level rebuilds the same ground. Bullet only reads the shape once built.
struct StaticMesh {
  std::vector<btScalar> corners;  // three corners of three coordinates per triangle
  // The shape keeps a pointer to this mesh, so the mesh is declared before it and destroyed after
  // it.
  btTriangleMesh mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Meshes kept for later loads, by content: those of at least kKeptMinTriangles (ground, roads;
// a box's twelve triangles build faster than they compare). Unused meshes are dropped, oldest
// first, once the kept ones hold more than kKeptTriangles.
constexpr std::size_t kKeptMinTriangles = 64;
constexpr std::size_t kKeptTriangles = 200000;

std::shared_ptr<StaticMesh> BuildStaticMesh(std::vector<btScalar> corners) {
  auto m = std::make_shared<StaticMesh>();
  for (std::size_t i = 0; i + 9 <= corners.size(); i += 9) {
    const btScalar* v = &corners[i];
    m->mesh.addTriangle({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]});
  }
  // The constructor builds the tree, so all triangles must have been added by now. `true` asks for
  // compressed bounds in the tree.
  m->shape = std::make_unique<btBvhTriangleMeshShape>(&m->mesh, true);
  m->corners = std::move(corners);
  return m;
}

// Small meshes are built afresh. For larger ones the kept list is searched for the same corners,
// and a new tree is built only when none match.
std::shared_ptr<StaticMesh> SharedStaticMesh(std::vector<btScalar> corners) {
  if (corners.size() / 9 < kKeptMinTriangles) return BuildStaticMesh(std::move(corners));
  static std::mutex mutex;
  static std::list<std::shared_ptr<StaticMesh>> kept;  // most recently used first
  // Held through the build as well, so two callers with the same ground do not both build its
  // tree.
  std::lock_guard lock(mutex);
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const auto& c = (*it)->corners;
    if (c.size() == corners.size() &&
        std::equal(c.begin(), c.end(), corners.begin(), [](btScalar a, btScalar b) {
          return std::memcmp(&a, &b, sizeof a) == 0;  // bit for bit: -0 builds its own tree
        })) {
      // Splicing moves the entry to the front without copying it, which keeps the list in order of
      // last use.
      kept.splice(kept.begin(), kept, it);
      return kept.front();
    }
  }
  auto built = BuildStaticMesh(std::move(corners));
  kept.push_front(built);
  std::size_t triangles = 0;
  for (auto it = kept.begin(); it != kept.end();) {
    const std::size_t n = (*it)->corners.size() / 9;
    // A count of 1 means that only this list holds the mesh. `built` holds a second reference,
    // which protects the new entry. With 150000 triangles in front, an unused mesh of 60000 is
    // dropped (210000 is over the limit), while an older one of 40000 still fits at 190000. Meshes
    // in use stay and count, even over the limit.
    if (triangles + n > kKeptTriangles && it->use_count() == 1) {
      it = kept.erase(it);
    } else {
      triangles += n;
      ++it;
    }
  }
  return built;
}

// Owns all shapes of one body or solid. Bullet keeps plain pointers to them, so the set must
// outlive the Bullet object that uses `root`.
struct ShapeSet {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::shared_ptr<StaticMesh>> meshes;
  btCollisionShape* root = nullptr;

  btCollisionShape* Mesh(std::vector<btScalar> corners) {
    meshes.push_back(SharedStaticMesh(std::move(corners)));
    return meshes.back()->shape.get();
  }

  // The raw pointer stays good when the vector grows: the owning pointers move, the shapes do not.
  template <class S, class... A>
  S* Make(A&&... a) {
    auto s = std::make_unique<S>(std::forward<A>(a)...);
    S* raw = s.get();
    shapes.push_back(std::move(s));
    return raw;
  }
};

// The Bullet shape of one collider, in the object's local space; `offset` is where its origin
// goes. Meshes are baked (centre included) and report a zero offset.
btCollisionShape* MakeShape(ShapeSet& set, Collider& c, const Vec3& scale, bool dynamic,
                            Vec3& offset) {
  offset = Scale(c.center, scale);
  // Boxes on a moving body and trigger boxes go on to the btBoxShape below, since a triangle mesh
  // suits only ground that stands still and has no inside.
  if (auto* box = dynamic_cast<BoxCollider*>(&c); box && !dynamic && !c.isTrigger) {
    // Static boxes (road slabs hundreds of metres long) become twelve triangles: Bullet's ray
    // test against a large convex box is off by centimetres, which makes wheels chatter.
    Vec3 h = Scale(box->size, scale) * 0.5f;
    std::vector<btScalar> corners;
    corners.reserve(12 * 9);
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is +x, -y, +z.
    auto corner = [&](int i) {
      const btVector3 v =
          B(offset + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
      corners.insert(corners.end(), {v.x(), v.y(), v.z()});
    };
    // Four corners in order round each side; the loop splits a side into the triangles 0-1-2 and
    // 0-2-3 of its list, which makes 12 triangles and 108 numbers.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces)
      for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) corner(k);
    // The corners already contain the centre; a remaining offset would make the caller shift the
    // shape a second time.
    offset = {};
    return set.Mesh(std::move(corners));
  }
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    Vec3 h = Scale(box->size, scale) * 0.5f;
    // Half extents are at least 5 mm, so a box of zero thickness still gets a body 1 cm thick.
    auto* shape = set.Make<btBoxShape>(btVector3(std::max(h.x, 0.005f), std::max(h.y, 0.005f),
                                          std::max(h.z, 0.005f)));
    shape->initializePolyhedralFeatures();  // its faces, for BoxOnLargeTriangles
    return shape;
  }
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2, 1)
    // becomes 1.
    float s = std::max({scale.x, scale.y, scale.z});
    return set.Make<btSphereShape>(std::max(sphere->radius * s, 0.005f));
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    if (mesh->vertices.empty()) return nullptr;
    auto vertex = [&](int i) { return B(Scale(mesh->vertices[i], scale) + offset); };
    offset = {};
    // Bullet cannot move a concave mesh, so a body gets the convex hull of the vertices: hollows
    // are filled and the triangle list plays no part. Bounds are worked out once, after the last
    // point.
    if (dynamic) {
      auto* hull = set.Make<btConvexHullShape>();
      for (int i = 0; i < mesh->vertices.Length(); ++i) hull->addPoint(vertex(i), false);
      hull->recalcLocalAabb();
      return hull;
    }
    std::vector<btScalar> corners;
    // Indices left over after the last full triple are ignored.
    const int n = mesh->triangles.Length() / 3;
    corners.reserve(static_cast<std::size_t>(n) * 9);
    for (int t = 0; t < n; ++t) {
      int a = mesh->triangles[3 * t], b = mesh->triangles[3 * t + 1],
          d = mesh->triangles[3 * t + 2];
      if (a < 0 || b < 0 || d < 0 || a >= mesh->vertices.Length() ||
          b >= mesh->vertices.Length() || d >= mesh->vertices.Length())
        continue;  // a bad index in scene data drops that triangle, not the collider
      for (int k : {a, b, d}) {
        const btVector3 v = vertex(k);
        corners.insert(corners.end(), {v.x(), v.y(), v.z()});
      }
    }
    // Null tells the caller to leave this collider out; the others on the object are still built.
    if (corners.empty()) return nullptr;
    return set.Mesh(std::move(corners));
  }
  return nullptr;
}

template <class T>
std::vector<T*> LiveOn(const GameObject& o, const std::unordered_set<const Component*>& live) {
  // Counts only components that have reported themselves enabled; a disabled one still hangs on
  // the object but must not get a shape.
  std::vector<T*> out;
  for (auto* c : o.GetComponents<T>())
    if (live.count(c)) out.push_back(c);
  return out;
}

// Walks down the children, leaving out inactive branches and those with a body of their own.
// `root` exempts the starting object from these tests, because it carries the very body the wheels
// are for.
void CollectWheels(const GameObject& o, const std::unordered_set<const Component*>& live,
                   std::vector<WheelCollider*>& out, bool root) {
  if (!root && (o.IsDestroyed() || !o.activeSelf())) return;
  if (!root && o.GetComponent<Rigidbody>()) return;  // wheels of a body further down
  for (auto* w : LiveOn<WheelCollider>(o, live)) out.push_back(w);
  for (const auto& ch : o.children()) CollectWheels(*ch, live, out, false);
}

}  // namespace

struct PhysicsWorld::Impl {
  // The order of the members matters: the world refers to the dispatcher, broadphase and solver,
  // and the dispatcher to the configuration, so they are built before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  BoxOnLargeTriangles boxOnLargeTriangles{*static_cast<btConvexConvexAlgorithm::CreateFunc*>(
      config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE))};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  WheelRayIndex wheelRays;
};

struct PhysicsWorld::Body {
  Rigidbody* rb = nullptr;
  // Declared before the Bullet body, as raycaster and vehicle are after it: destruction runs
  // backwards, so nothing outlives what it points to.
  ShapeSet shape;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<KitVehicle> vehicle;
  // In the order in which the vehicle got its wheels: wheels[i] belongs to getWheelInfo(i).
  std::vector<WheelCollider*> wheels;
  Vec3 com{};  // local centre of mass in use
  // Settings as applied; a difference rebuilds the body.
  float mass = 0;
  bool kinematic = false, freeze = false, gravity = true, autoCom = true;
  Vec3 comSetting{};
  // The transform version last read or written here; a different one means that game code has
  // moved the object.
  unsigned long long version = 0;
  // Poses of the object's origin, not of the centre of mass, after the last two steps. OnFrameEnd
  // blends between them.
  Vec3 prevPos{}, curPos{};
  Quat prevRot{}, curRot{};
  bool mayRest = false;  // a vehicle held on its brakes: it may fall asleep (SetMayRest)
};

struct PhysicsWorld::Solid {
  Collider* collider = nullptr;
  bool trigger = false;
  Body* attached = nullptr;  // a trigger that rides on its object's body
  ShapeSet shape;
  std::unique_ptr<btCollisionObject> object;
  unsigned long long version = 0;
};

// One game object's share of the world: at most one body, plus its solids. Beside a body these are
// just triggers, because solid colliders become part of the body's shape.
struct PhysicsWorld::Record {
  GameObject* object = nullptr;
  std::unique_ptr<Body> body;
  std::vector<std::unique_ptr<Solid>> solids;
};

struct PhysicsWorld::JointRec {
  Joint* joint = nullptr;
  Body* a = nullptr;
  Body* b = nullptr;
  // The values the constraint was built with; SyncJoints builds a new one when any of them
  // differs.
  Vec3 comA{}, comB{}, anchorA{}, anchorB{};
  // The body for which the connected anchor was last looked at. It is compared, not followed, so
  // it may point to a body that is gone.
  const Rigidbody* configuredFor = nullptr;
  std::unique_ptr<btPoint2PointConstraint> constraint;
};

// ---------------------------------------------------------------- life

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(B(gravity_));
  // Trailer joints between heavy bodies hold tighter with a few more iterations.
  impl_->world.getSolverInfo().m_numIterations = 20;
  impl_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                                &impl_->boxOnLargeTriangles);
  // Static shapes move only when placed (ApplyPlacements refreshes their bounds then), so the
  // step refreshes only the bounds of what is awake.
  impl_->world.setForceUpdateAllAabbs(false);
}

// Constraints go first because they point at the bodies. Each object then leaves Bullet's world
// before its record frees it.
PhysicsWorld::~PhysicsWorld() {
  for (auto& j : joints_)
    if (j->constraint) impl_->world.removeConstraint(j->constraint.get());
  joints_.clear();
  while (!records_.empty()) Teardown(*records_.back()->object);
}

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
  if (auto* w = runtime.GetSystem<PhysicsWorld>()) return *w;
  return runtime.AddSystem<PhysicsWorld>(runtime);
}

// Unlike Of, this does not create the system; null means that physics has not been used yet.
PhysicsWorld* PhysicsWorld::Find(Runtime& runtime) { return runtime.GetSystem<PhysicsWorld>(); }

// ---------------------------------------------------------------- component notifications

void PhysicsWorld::ComponentEnabled(Component& c) {
  live_.insert(&c);
  // The serial goes into a trigger pair beside the pointer, so a pair carries more than an
  // address, which could be used again after a component is gone.
  if (auto* col = dynamic_cast<Collider*>(&c)) col->serial_ = NextSerial();
  if (auto* rb = dynamic_cast<Rigidbody*>(&c)) rb->serial_ = NextSerial();
  RebuildObject(c.gameObject());
}

void PhysicsWorld::ComponentDisabled(Component& c) {
  // Taken out of the live set first, so the coming rebuild no longer finds the component.
  live_.erase(&c);
  // Overlaps of a component that goes away end without an exit callback.
  std::erase_if(pairs_, [&](const Pair& p) {
    return static_cast<Component*>(p.trigger) == &c || static_cast<Component*>(p.body) == &c;
  });
  RebuildObject(c.gameObject());
}

void PhysicsWorld::RebuildObject(GameObject& o) {
  // A wheel is part of the vehicle of the body above it, so that body's object is the one to
  // rebuild. Teardown happens at once, since Bullet's objects point at the components; building
  // waits for the next Sync, so many changes cost one build.
  GameObject* target = &o;
  if (o.GetComponent<WheelCollider>() && !o.GetComponent<Rigidbody>())
    if (GameObject* p = o.parent())
      if (auto* rb = p->GetComponentInParent<Rigidbody>()) target = &rb->gameObject();
  Teardown(*target);
  MarkDirty(*target);
}

// A scene load marks thousands of objects at once: the set keeps that linear.
// A destroyed object's address may come back for a new one, hence the check of the entry.
void PhysicsWorld::MarkDirty(GameObject& o) {
  // The index maps an object's address to its place in dirty_, so marking an object twice adds one
  // entry.
  auto [it, added] = dirtyIndex_.try_emplace(&o, dirty_.size());
  if (!added) {
    // The entry still refers to this very object. If not, the address has been taken over by a new
    // object, which takes the entry over too.
    if (dirty_[it->second].lock().get() == &o) return;
    dirty_[it->second] = o.weak_from_this();
    return;
  }
  dirty_.push_back(o.weak_from_this());
}

// Only notes the joint, once even if reported twice. SyncJoints makes the constraint when both
// bodies exist.
void PhysicsWorld::JointEnabled(Joint& j) {
  for (auto& r : joints_)
    if (r->joint == &j) return;
  auto r = std::make_unique<JointRec>();
  r->joint = &j;
  joints_.push_back(std::move(r));
}

void PhysicsWorld::JointDisabled(Joint& j) {
  for (auto it = joints_.begin(); it != joints_.end(); ++it)
    if ((*it)->joint == &j) {
      // The constraint must leave the world before erase frees it.
      if ((*it)->constraint) impl_->world.removeConstraint((*it)->constraint.get());
      joints_.erase(it);
      return;
    }
}

// ---------------------------------------------------------------- building

void PhysicsWorld::Teardown(GameObject& o) {
  // An object without a record is left alone, so callers need not check first.
  auto it = index_.find(&o);
  if (it == index_.end()) return;
  Record* r = it->second;
  auto& w = impl_->world;
  if (r->body) {
    // Joints on this body lose their constraint but keep their record. The cleared pointers make
    // SyncJoints connect them again once the body has been rebuilt.
    for (auto& j : joints_)
      if (j->a == r->body.get() || j->b == r->body.get()) {
        if (j->constraint) w.removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->a = j->b = nullptr;
      }
  }
  for (auto& s : r->solids) {
    w.removeCollisionObject(s->object.get());
    // Ground that goes away must reach the wheel-ray index and wake resting vehicles; RefreshLists
    // does both on this flag.
    if (!s->trigger && !s->attached) staticsChanged_ = true;
  }
  if (r->body) {
    w.removeRigidBody(r->body->body.get());
  }
  index_.erase(it);
  std::erase_if(records_, [&](const auto& p) { return p.get() == r; });
  // The flat lists still hold pointers to the record just freed, so they must not be read before
  // RefreshLists has run.
  listsDirty_ = true;
}

void PhysicsWorld::Build(GameObject& o) {
  // An object that already has a record is refused, so a rebuild must call Teardown first.
  if (o.IsDestroyed() || !o.activeInHierarchy() || index_.count(&o)) return;
  auto rec = std::make_unique<Record>();
  rec->object = &o;
  auto bodies = LiveOn<Rigidbody>(o, live_);
  // One body per object: with several live Rigidbody components the first is used.
  if (!bodies.empty()) BuildBody(*rec, *bodies.front());
  AddSolids(*rec, rec->body != nullptr);
  if (!rec->body && rec->solids.empty()) return;
  index_[&o] = rec.get();
  records_.push_back(std::move(rec));
  listsDirty_ = true;
}

void PhysicsWorld::RefreshLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  placements_.clear();
  bodies_.clear();
  attached_.clear();
  std::vector<btCollisionObject*> rayBodies, rayStatics;
  for (auto& r : records_) {
    if (r->body) {
      bodies_.push_back(r.get());
      // A body's version is kept in the Body, as PostStep and OnFrameEnd change it too, so the
      // entry carries 0. A solid's version is copied into its entry, and ApplyPlacements updates
      // both copies.
      placements_.push_back({&r->object->transform(), 0, r.get(), nullptr});
      rayBodies.push_back(r->body->body.get());
    }
    for (auto& s : r->solids) {
      if (s->attached) attached_.push_back(s.get());
      else placements_.push_back({&r->object->transform(), s->version, r.get(), s.get()});
      if (!s->trigger) rayStatics.push_back(s->object.get());
    }
  }
  impl_->wheelRays.SetBodies(std::move(rayBodies));
  // The statics are handed over only when they have changed. bodies_ must be filled by this point,
  // since WakeRestingNear walks it.
  if (staticsChanged_) {
    impl_->wheelRays.SetStatics(std::move(rayStatics));
    // Ground added or taken away: whatever rests may stand on it.
    WakeRestingNear(btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                    btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
  }
  staticsChanged_ = false;
}

void PhysicsWorld::SetMayRest(const Rigidbody& rb, bool mayRest) {
  // If the body is not built yet the request is lost, and a rebuilt body starts with false, so the
  // caller has to repeat it.
  auto it = index_.find(&rb.gameObject());
  if (it != index_.end() && it->second->body && it->second->body->rb == &rb)
    it->second->body->mayRest = mayRest;
}

void PhysicsWorld::WakeRestingNear(const btVector3& lo, const btVector3& hi) {
  // A chassis' bounds do not include its wheels, which are only rays. With the chassis 0.3 m above
  // moved ground the boxes do not touch, but the margin makes them overlap.
  const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  for (Record* r : bodies_) {
    btRigidBody& body = *r->body->body;
    if (!r->body->vehicle || body.isActive()) continue;
    const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (TestAabbAgainstAabb2(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, lo, hi))
      body.activate(true);
  }
}

void PhysicsWorld::BuildBody(Record& r, Rigidbody& rb) {
  GameObject& o = rb.gameObject();
  auto b = std::make_unique<Body>();
  b->rb = &rb;
  // The settings from here to comSetting are the ones Sync compares with the component to notice a
  // change.
  b->mass = rb.mass;
  b->kinematic = rb.isKinematic;
  b->freeze = rb.freezeRotation;
  b->gravity = rb.useGravity;
  b->autoCom = rb.automaticCenterOfMass;
  b->comSetting = rb.centerOfMass;

  const Vec3 scale = AbsScale(o);
  struct Part {
    btCollisionShape* shape;
    Vec3 offset;
    float friction;
  };
  std::vector<Part> parts;
  for (auto* c : LiveOn<Collider>(o, live_)) {
    // Triggers stay out of the body's shape and mass; AddSolids makes them separate objects.
    if (c->isTrigger) continue;
    Vec3 off;
    if (auto* s = MakeShape(b->shape, *c, scale, true, off)) parts.push_back({s, off, c->friction});
  }
  // The automatic centre is the plain mean of the parts' offsets, regardless of their size: parts
  // at heights 0 and 2 give 1. With no parts it is the object's origin.
  Vec3 com{};
  if (rb.automaticCenterOfMass) {
    for (auto& p : parts) com += p.offset;
    if (!parts.empty()) com = com / static_cast<float>(parts.size());
  } else {
    com = Scale(rb.centerOfMass, scale);
  }
  // Bullet puts a body's origin at its centre of mass. The parts are therefore shifted by -com
  // here (a part at 2 with com at 1 sits at 1) and the start pose by the rotated com; PostStep
  // takes that shift out again.
  b->com = com;
  auto* compound = b->shape.Make<btCompoundShape>();
  for (auto& p : parts) compound->addChildShape(btTransform(btQuaternion::getIdentity(), B(p.offset - com)), p.shape);
  b->shape.root = compound;

  // Mass 0 marks a body that forces cannot move, which is what a kinematic one needs. The lower
  // bound keeps a dynamic body with mass 0 or less from becoming one.
  const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    // Without colliders there is no extent to work an inertia from, so a tenth of the mass is used
    // on each axis: 2 for 20 kg.
    if (parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
    else compound->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound, inertia);
  // A Bullet body has one friction value, so the first collider's counts for the whole compound.
  ci.m_friction = parts.empty() ? 0.8f : parts.front().friction;
  ci.m_restitution = 0;
  ci.m_startWorldTransform =
      Pose(o.transform().position() + o.transform().rotation().Rotate(com), o.transform().rotation());
  b->body = std::make_unique<btRigidBody>(ci);
  btRigidBody& body = *b->body;
  body.setUserIndex(kTagBody);
  // The Body lives on the heap, so this pointer stays good when `b` is moved into the record at
  // the end.
  body.setUserPointer(b.get());
  if (rb.isKinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  if (rb.freezeRotation) body.setAngularFactor(0);
  auto& world = impl_->world;
  world.addRigidBody(&body, rb.isKinematic ? kKinematic : kDynamic,
                     rb.isKinematic ? kKinematicMask : kDynamicMask);
  // Must follow addRigidBody, which gives the body the world's gravity.
  if (!rb.useGravity) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  if (!rb.isKinematic) {
    // The component keeps its velocity through a rebuild, so a body whose mass changes while it is
    // moving does not stop.
    body.setLinearVelocity(B(rb.velocity_));
    body.setAngularVelocity(B(rb.angularVelocity_));
  }
  rb.velocityDirty_ = rb.angularVelocityDirty_ = false;

  std::vector<WheelCollider*> wheels;
  CollectWheels(o, live_, wheels, true);
  if (!wheels.empty() && !rb.isKinematic) {
    // A kinematic chassis has no mass to spread over the springs; it keeps no vehicle.
    b->raycaster = std::make_unique<WheelRaycaster>(impl_->wheelRays, &body);
    btRaycastVehicle::btVehicleTuning tuning;
    b->vehicle = std::make_unique<KitVehicle>(tuning, &body, b->raycaster.get());
    // Axis numbers for right, up and forward: x, y and z.
    b->vehicle->setCoordinateSystem(0, 1, 2);
    const Quat inv = o.transform().rotation().Conjugate();
    for (auto* w : wheels) {
      // The mount in the chassis' own axes, measured from the centre of mass. World positions
      // already contain the scale, so none is applied.
      Vec3 local = inv.Rotate(w->transform().position() - o.transform().position()) - com;
      // The ray points down and the axle along -x. Wheels ahead of the centre of mass are flagged
      // as front wheels.
      btWheelInfo& info = b->vehicle->addWheel(B(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w->suspensionDistance, w->radius, tuning,
                                               local.z > 0);
      // So high that in practice it sets no limit on the springs.
      info.m_maxSuspensionForce = 1e9f;
      // Bullet takes this value in centimetres: 0.3 m becomes 30.
      info.m_maxSuspensionTravelCm = w->suspensionDistance * 100;
    }
    b->wheels = wheels;
    // Vehicles start out unable to sleep; PreStep lifts that for those with mayRest set, and the
    // thresholds then apply.
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setSleepingThresholds(kRestSpeed, kRestSpin);
  }
  // Noted so that ApplyPlacements does not take the pose just built from for a move.
  b->version = o.transform().version();
  b->prevPos = b->curPos = o.transform().position();
  b->prevRot = b->curRot = o.transform().rotation();
  r.body = std::move(b);
}

void PhysicsWorld::AddSolids(Record& r, bool attachToBody) {
  GameObject& o = *r.object;
  const Vec3 scale = AbsScale(o);
  for (auto* c : LiveOn<Collider>(o, live_)) {
    if (attachToBody && !c->isTrigger) continue;  // part of the body's shape
    auto s = std::make_unique<Solid>();
    s->collider = c;
    s->trigger = c->isTrigger;
    // A trigger on an object with a body follows that body in PreStep instead of the transform.
    s->attached = c->isTrigger && attachToBody ? r.body.get() : nullptr;
    Vec3 off;
    btCollisionShape* shape = MakeShape(s->shape, *c, scale, false, off);
    if (!shape) continue;
    // A collision object has no shape offset of its own, so a shape off the origin is wrapped in a
    // compound that holds the offset.
    if (off.Length() > 0) {
      auto* compound = s->shape.Make<btCompoundShape>();
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), B(off)), shape);
      shape = compound;
    }
    s->shape.root = shape;
    s->object = std::make_unique<btCollisionObject>();
    s->object->setCollisionShape(shape);
    s->object->setWorldTransform(Pose(o.transform().position(), o.transform().rotation()));
    s->object->setFriction(c->friction);
    s->object->setUserIndex(kTagSolid);
    s->object->setUserPointer(s.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts of a trigger, which UpdateTriggers reads, but does not push
    // anything apart.
    if (s->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s->object->setCollisionFlags(flags);
    // Bullet skips a pair when both sides are inactive. A trigger that stays active keeps its
    // contact with a sleeping vehicle, where a sleeping one would seem to lose it. Ground sleeps,
    // so the step does not refresh its bounds.
    s->object->forceActivationState(s->trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    impl_->world.addCollisionObject(s->object.get(), s->trigger ? kTrigger : kStatic,
                                    s->trigger ? kTriggerMask : kStaticMask);
    s->version = o.transform().version();
    if (!s->trigger) staticsChanged_ = true;
    r.solids.push_back(std::move(s));
  }
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::Sync() {
  // Settings that change the shape or the mass properties rebuild the body.
  RefreshLists();
  for (Record* r : bodies_) {
    Body* b = r->body.get();
    Rigidbody& rb = *b->rb;
    if (rb.mass != b->mass || rb.isKinematic != b->kinematic || rb.freezeRotation != b->freeze ||
        rb.useGravity != b->gravity || rb.automaticCenterOfMass != b->autoCom ||
        (!rb.automaticCenterOfMass && !(rb.centerOfMass == b->comSetting)))
      MarkDirty(*r->object);
  }
  // Rebuilding comes before placements and joints because these work on the records it creates.
  if (!dirty_.empty()) {
    // Taken out first, so an object marked during the loop lands in a fresh list for the next
    // Sync.
    auto dirty = std::move(dirty_);
    dirty_.clear();
    dirtyIndex_.clear();
    for (auto& w : dirty)
      if (auto o = w.lock()) {
        // An object marked for a changed setting still has its record, and Build would refuse it.
        Teardown(*o);
        Build(*o);
      }
  }
  ApplyPlacements();
  SyncJoints();
}

void PhysicsWorld::ApplyPlacements() {
  RefreshLists();
  auto& world = impl_->world;
  for (Placement& pl : placements_) {
    const Transform& tr = *pl.transform;
    if (Solid* s = pl.solid) {
      if (tr.version() == pl.version) continue;
      const btBroadphaseProxy* proxy = s->object->getBroadphaseHandle();
      // Copied before updateSingleAabb overwrites them. The box from here to the new place covers
      // both, so a vehicle wakes whether the ground was pulled away or pushed under it.
      btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;  // where it was
      s->object->setWorldTransform(Pose(tr.position(), tr.rotation()));
      world.updateSingleAabb(s->object.get());
      lo.setMin(proxy->m_aabbMin);
      hi.setMax(proxy->m_aabbMax);
      if (!s->trigger) WakeRestingNear(lo, hi);
      // The index for wheel rays has to be told as well, or wheels would go on finding the ground
      // where it was.
      if (!s->trigger) impl_->wheelRays.Moved(*s->object);
      s->version = pl.version = tr.version();
      continue;
    }
    Body* b = pl.record->body.get();
    if (tr.version() == b->version) continue;
    const Vec3 p = tr.position();
    const Quat q = tr.rotation();
    btTransform t = Pose(p + q.Rotate(b->com), q);
    const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
    btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    b->body->setWorldTransform(t);
    // Bullet takes a kinematic body's velocity from the difference between these two poses. With
    // both the same, the move is a jump and gives it no speed.
    b->body->setInterpolationWorldTransform(t);
    b->body->activate(true);
    world.updateSingleAabb(b->body.get());
    lo.setMin(proxy->m_aabbMin);
    hi.setMax(proxy->m_aabbMax);
    if (b->kinematic) WakeRestingNear(lo, hi);  // a platform moved under a resting vehicle
    if (b->vehicle) {
      // Spring lengths belong to the old place; kept, they could kick the vehicle at the new one.
      b->vehicle->resetSuspension();
      for (int i = 0; i < b->vehicle->getNumWheels(); ++i) b->vehicle->updateWheelTransform(i, false);
    }
    // Both poses are the same, so OnFrameEnd does not draw the jump as a slide between the two
    // places.
    b->prevPos = b->curPos = p;
    b->prevRot = b->curRot = q;
    b->version = tr.version();
  }
}

void PhysicsWorld::SyncJoints() {
  // Null unless this very component is live and its object's body was built from it.
  auto bodyOf = [&](const Rigidbody* rb) -> Body* {
    if (!rb || !Live(rb)) return nullptr;
    auto it = index_.find(&rb->gameObject());
    if (it == index_.end() || !it->second->body || it->second->body->rb != rb) return nullptr;
    return it->second->body.get();
  };
  for (auto& jr : joints_) {
    Joint& j = *jr->joint;
    Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
    Rigidbody* other = j.connectedBody.get();
    Body* a = bodyOf(own);
    Body* b = bodyOf(other);
    // The automatic anchor is worked out once per connection, from where the two stand at that
    // moment: a joint at z = 0 with its anchor at -2 and a body at z = -5, unrotated, give a
    // connected anchor at 3. Disconnecting resets configuredFor, so coupling the same body again
    // works it out anew.
    if (other != jr->configuredFor) {
      jr->configuredFor = other;
      if (other && j.autoConfigureConnectedAnchor) {
        const Transform& ta = j.transform();
        const Transform& tb = other->transform();
        Vec3 world = ta.position() + ta.rotation().Rotate(j.anchor);
        j.connectedAnchor = tb.rotation().Conjugate().Rotate(world - tb.position());
      }
    }
    // A joint to its own body counts as unconnected.
    if (a == b) b = nullptr;
    // A constraint exists only with two bodies, so once it is set and the pointers match, a and b
    // are not null when their centres are read.
    const bool same = jr->constraint && jr->a == a && jr->b == b && jr->comA == a->com &&
                      jr->comB == b->com && jr->anchorA == j.anchor &&
                      jr->anchorB == j.connectedAnchor;
    if (same) continue;
    if (jr->constraint) impl_->world.removeConstraint(jr->constraint.get());
    jr->constraint.reset();
    jr->a = a;
    jr->b = b;
    if (!a || !b) continue;
    jr->comA = a->com;
    jr->comB = b->com;
    jr->anchorA = j.anchor;
    jr->anchorB = j.connectedAnchor;
    jr->constraint = std::make_unique<btPoint2PointConstraint>(
        *a->body, *b->body, B(j.anchor - a->com), B(j.connectedAnchor - b->com));
    // `true` switches off collisions between the two joined bodies, which may overlap at the
    // hitch.
    impl_->world.addConstraint(jr->constraint.get(), true);
    // Sleeping bodies would otherwise ignore the new constraint.
    a->body->activate(true);
    b->body->activate(true);
  }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::OnFixedStep(double dt) {
  lastDt_ = dt;
  // The callbacks at the end run when no loop over the flat lists is open, so game code may
  // disable or destroy components in them.
  Sync();
  PreStep(dt);
  // With 0 substeps Bullet advances by exactly dt in one step and does not save up time of its
  // own; the fixed steps are counted outside.
  impl_->world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  PostStep(dt);
  UpdateTriggers();
}

void PhysicsWorld::PreStep(double dt) {
  RefreshLists();
  for (Record* r : bodies_) {
    Body* b = r->body.get();
    Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    if (!b->kinematic) {
      // Only a velocity set by game code is passed on. Writing it in each step would wake the body
      // each time, and it could never rest.
      if (rb.velocityDirty_) body.setLinearVelocity(B(rb.velocity_)), body.activate(true);
      if (rb.angularVelocityDirty_) body.setAngularVelocity(B(rb.angularVelocity_)), body.activate(true);
      if (rb.force_.x != 0 || rb.force_.y != 0 || rb.force_.z != 0) {
        body.applyCentralForce(B(rb.force_));
        if (!b->mayRest) body.activate(true);  // a held vehicle's own hold does not keep it awake
      }
    }
    // Cleared for kinematic bodies too, so that requests saved up do not all take effect at once
    // when the body becomes dynamic.
    rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
    rb.force_ = {};
    if (btRaycastVehicle* v = b->vehicle.get()) {
      const int state = body.getActivationState();
      // mayRest decides between never sleeping and Bullet's normal rule. It takes
      // forceActivationState, because setActivationState does not leave DISABLE_DEACTIVATION.
      if (!b->mayRest && state != DISABLE_DEACTIVATION) {
        body.forceActivationState(DISABLE_DEACTIVATION);  // wakes it
      } else if (b->mayRest && state == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
        // The time at rest is counted from the moment the brakes hold, not from earlier.
        body.setDeactivationTime(0);
      }
      if (!body.isActive()) continue;  // asleep: its wheels stand as they stood
      const float m = std::max(rb.mass, 1e-4f);
      for (int i = 0; i < v->getNumWheels(); ++i) {
        WheelCollider& w = *b->wheels[i];
        btWheelInfo& info = v->getWheelInfo(i);
        const float radius = std::max(w.radius, 0.01f);
        // Torque over radius is the force at the ground: 1000 Nm on a 0.5 m wheel push with 2000
        // N. The lower bound on the radius avoids a division by zero.
        v->applyEngineForce(w.motorTorque / radius, i);
        // Bullet's brake is the most impulse the rolling contact may take in one step.
        v->setBrake(std::max(0.0f, w.brakeTorque) / radius * static_cast<float>(dt), i);
        v->setSteeringValue(w.steerAngle * kPi / 180.0f, i);
        // Bullet's suspension values are per unit of chassis mass.
        info.m_suspensionStiffness = w.suspensionSpring / m;
        info.m_wheelsDampingCompression = w.suspensionDamper / m;
        info.m_wheelsDampingRelaxation = w.suspensionDamper / m;
        info.m_frictionSlip = w.forwardFriction;
        info.m_rollInfluence = w.rollInfluence;
      }
      // The wheels push before the world integrates (not as a Bullet action afterwards), so the
      // step ends with gravity and suspension balanced: a parked truck reports no velocity, and
      // the trailer joint is solved with the wheel impulses already in.
      v->updateVehicle(static_cast<btScalar>(dt));
    }
  }
  for (Solid* s : attached_) {
    // The pose is the body's after the last step, not the blended one on screen. These triggers
    // are not in placements_, so this is where they are moved.
    s->object->setWorldTransform(Pose(s->attached->curPos, s->attached->curRot));
    impl_->world.updateSingleAabb(s->object.get());
  }
}

void PhysicsWorld::PostStep(double dt) {
  RefreshLists();
  for (Record* r : bodies_) {
    Body* b = r->body.get();
    // A kinematic body follows its transform, so there is nothing to read back.
    if (b->kinematic) continue;
    Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    if (!body.isActive()) {
      // The transform is left alone, so its version stays the same and a parked vehicle costs no
      // update. Its wheels keep their last pose.
      rb.velocity_ = rb.angularVelocity_ = {};
      continue;
    }
    // Dividing, instead of subtracting a share, slows the body without ever reversing it, however
    // large the drag. With drag 0.5 and dt 0.02, 10 m/s become 10 / 1.01, about 9.9.
    btVector3 lin = body.getLinearVelocity() / (1.0 + std::max(0.0f, rb.drag) * dt);
    btVector3 ang = body.getAngularVelocity() / (1.0 + std::max(0.0f, rb.angularDrag) * dt);
    body.setLinearVelocity(lin);
    body.setAngularVelocity(ang);
    const btTransform& t = body.getWorldTransform();
    const Quat q = Q(t.getRotation());
    // From the centre of mass back to the object's origin, the reverse of the shift in BuildBody.
    const Vec3 p = V(t.getOrigin()) - q.Rotate(b->com);
    b->prevPos = b->curPos;
    b->prevRot = b->curRot;
    b->curPos = p;
    b->curRot = q;
    Transform& tr = r->object->transform();
    tr.SetPositionAndRotation(p, q);
    // Writing the pose changes the version. Noted here, it does not look like a move by game code
    // at the next Sync.
    b->version = tr.version();
    rb.velocity_ = V(lin);
    rb.angularVelocity_ = V(ang);
    rb.worldCenterOfMass_ = V(t.getOrigin());
    if (btRaycastVehicle* v = b->vehicle.get()) {
      for (int i = 0; i < v->getNumWheels(); ++i) {
        WheelCollider& w = *b->wheels[i];
        const btWheelInfo& info = v->getWheelInfo(i);
        w.grounded_ = info.m_raycastInfo.m_isInContact;
        // Radians per step to turns per minute: 0.5 rad in 0.02 s is 25 rad/s, about 239 rpm.
        w.rpm_ = static_cast<float>(info.m_deltaRotation / dt * 60.0 / (2 * kPi));
        // How far the spring is pushed in: a rest length of 0.3 m and a current one of 0.2 m give
        // 0.1. An airborne wheel reports 0.
        w.compression_ = info.m_raycastInfo.m_isInContact
                             ? static_cast<float>(info.m_suspensionRestLength1 -
                                                  info.m_raycastInfo.m_suspensionLength)
                             : 0.0f;
        w.posePosition_ = V(info.m_worldTransform.getOrigin());
        w.poseRotation_ = Q(info.m_worldTransform.getRotation());
        w.poseValid_ = true;
      }
    }
  }
}

void PhysicsWorld::OnFrameEnd(double) {
  const TimeState& ts = runtime_.time();
  if (ts.fixedDeltaTime <= 0) return;
  // The share of the next step that has already passed: 0.005 s saved up of 0.02 s gives 0.25, a
  // quarter of the way from the previous to the current pose. What is shown therefore trails the
  // simulation by up to one step.
  const float alpha = static_cast<float>(std::clamp(ts.fixedAccumulator / ts.fixedDeltaTime, 0.0, 1.0));
  RefreshLists();
  for (Record* r : bodies_) {
    Body* b = r->body.get();
    if (b->kinematic || b->rb->interpolation != RigidbodyInterpolation::Interpolate) continue;
    Transform& tr = r->object->transform();
    if (tr.version() != b->version) continue;  // placed by game code: the next step teleports
    tr.SetPositionAndRotation(Lerp(b->prevPos, b->curPos, alpha), Nlerp(b->prevRot, b->curRot, alpha));
    // Without this the next Sync would take the blended pose for a placement and pull the body
    // back to it.
    b->version = tr.version();
  }
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::UpdateTriggers() {
  // Gathers the pairs that touch now, compares them with those of the last step, and reports the
  // differences.
  std::vector<Pair> current;
  btCollisionDispatcher& d = impl_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const Solid* trig = nullptr;
    const Body* body = nullptr;
    for (const btCollisionObject* o : {o0, o1}) {
      if (o->getUserIndex() == kTagSolid) {
        auto* s = static_cast<const Solid*>(o->getUserPointer());
        if (s->trigger) trig = s;
      } else if (o->getUserIndex() == kTagBody) {
        body = static_cast<const Body*>(o->getUserPointer());
      }
    }
    // Contacts without a trigger or without a body are left out, as is a trigger on the body that
    // carries it.
    if (!trig || !body || trig->attached == body) continue;
    // Bullet also keeps contact points of shapes that are near but apart; a distance of 0 or less
    // means that they really touch.
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0;
    if (touching)
      current.push_back({trig->collider, body->rb, trig->collider->serial_, body->rb->serial_});
  }
  // A pair may appear in several manifolds. Sorting puts repeats side by side, which unique needs.
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());

  std::vector<Pair> exits, enters;
  for (const Pair& p : pairs_)
    if (std::find(current.begin(), current.end(), p) == current.end()) exits.push_back(p);
  for (const Pair& p : current)
    if (std::find(pairs_.begin(), pairs_.end(), p) == pairs_.end()) enters.push_back(p);
  // Replaced before the callbacks run, because a callback that disables a component removes its
  // pairs from pairs_. The loops below walk local lists, which that does not touch.
  pairs_ = std::move(current);
  // Exits come first, so a body that passes from one trigger into the next hears that it left
  // before it hears that it entered.
  for (const Pair& p : exits) Dispatch(p, false);
  for (const Pair& p : enters) Dispatch(p, true);
}

void PhysicsWorld::Dispatch(const Pair& p, bool enter) {
  // An earlier callback of the same step may have disabled either side.
  if (!Live(p.trigger) || !Live(p.body)) return;
  // Holds both objects through the callbacks, even if one of them destroys the other.
  auto t = p.trigger->gameObject().shared_from_this();
  auto o = p.body->gameObject().shared_from_this();
  auto send = [&](GameObject& to, GameObject& other) {
    if (to.IsDestroyed() || other.IsDestroyed()) return;
    // A copy, so a callback that adds or removes components does not disturb the loop.
    auto components = to.components();
    for (auto& c : components) {
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      if (enter) runtime_.Safely(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
      else runtime_.Safely(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }
  };
  send(*t, *o);
  // If the trigger's side has disabled either component in reply, the body's side is not told of
  // the entry. An exit still goes to both.
  if (enter && (!Live(p.trigger) || !Live(p.body))) return;
  send(*o, *t);
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(B(g));
  RefreshLists();
  // Bullet's own setGravity reaches only bodies that are awake, so sleeping ones are set and woken
  // here. Bodies with gravity switched off keep none.
  for (Record* r : bodies_)
    if (r->body->gravity && !r->body->kinematic) {
      r->body->body->setGravity(B(g));
      r->body->body->activate(true);
    }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit) {
  // Lets the ray see objects that were added, moved or removed since the last step.
  Sync();
  Vec3 dir = direction.Normalized();
  if (dir.Length() == 0) return false;
  // Bullet needs a finite end point, so an unlimited ray ends after 100 km.
  const float dist = std::isfinite(maxDistance) ? maxDistance : 1e5f;
  btVector3 from = B(origin), to = B(origin + dir * dist);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  cb.m_collisionFilterGroup = kRay;
  cb.m_collisionFilterMask = kSolidMask;
  impl_->world.rayTest(from, to, cb);
  // On a miss `hit` is left as the caller passed it.
  if (!cb.hasHit()) return false;
  hit.point = V(cb.m_hitPointWorld);
  hit.normal = V(cb.m_hitNormalWorld.normalized());
  // Bullet reports the share of the ray travelled: 0.25 of a 40 m ray is 10 m.
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * dist;
  hit.object = nullptr;
  const btCollisionObject* o = cb.m_collisionObject;
  if (o->getUserIndex() == kTagBody)
    hit.object = &static_cast<const Body*>(o->getUserPointer())->rb->gameObject();
  else if (o->getUserIndex() == kTagSolid)
    hit.object = &static_cast<const Solid*>(o->getUserPointer())->collider->gameObject();
  return true;
}

float PhysicsWorld::SphereCast(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore) {
  Sync();
  return SweepSphere(from, to, radius, ignore);
}

// Returns the free share of the path: 0.6 on a 5 m path means that the sphere's centre gets 3 m
// far, 1 that nothing is in the way. It does not call Sync, so the world must be up to date.
float PhysicsWorld::SweepSphere(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore) {
  if (Distance(from, to) < 1e-4f) return 1;
  const btCollisionObject* self = nullptr;
  if (ignore) {
    // Ignores just the object's body; an object with solids but no body is still hit.
    auto it = index_.find(ignore);
    if (it != index_.end() && it->second->body) self = it->second->body->body.get();
  }
  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t) {}
    const btCollisionObject* self = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (proxy->m_clientObject == self) return false;
      return ClosestConvexResultCallback::needsCollision(proxy);
    }
  } cb(B(from), B(to));
  cb.self = self;
  cb.m_collisionFilterGroup = kRay;
  cb.m_collisionFilterMask = kSolidMask;
  btSphereShape sphere(std::max(radius, 0.01f));
  const btTransform a(btQuaternion::getIdentity(), B(from)), b(btQuaternion::getIdentity(), B(to));
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  return cb.hasHit() ? static_cast<float>(cb.m_closestHitFraction) : 1.0f;
}

// True only while the body built from this very component is asleep. An object that is not built
// yet counts as not resting.
bool PhysicsWorld::Resting(const Rigidbody& rb) const {
  auto it = index_.find(&rb.gameObject());
  return it != index_.end() && it->second->body && it->second->body->rb == &rb &&
         !it->second->body->body->isActive();
}

std::size_t PhysicsWorld::BodyCount() const {
  std::size_t n = 0;
  for (auto& r : records_) n += r->body ? 1 : 0;  // const: the flat lists may be stale
  return n;
}

}  // namespace truck
