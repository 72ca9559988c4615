// The physics components' own operations; the simulation itself is PhysicsWorld.
#include <cmath>

#include "platform/Physics.h"
#include "runtime/Runtime.h"
#include "runtime/physics/PhysicsWorld.h"

namespace truck {
namespace {
// Of creates the system on first use, so the first component to be enabled brings the physics
// world into being.
PhysicsWorld& World(const Component& c) { return PhysicsWorld::Of(c.gameObject().runtime()); }
}  // namespace

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::OnEnable() { World(*this).ComponentEnabled(*this); }
void Rigidbody::OnDisable() { World(*this).ComponentDisabled(*this); }

// Records the wish only. PreStep hands it to Bullet at the next fixed step, unless the body is
// kinematic, and clears the flag in both cases.
void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  velocityDirty_ = true;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  angularVelocityDirty_ = true;
}

// Forces add up until the next PreStep, which applies the sum at the centre of mass and zeroes it.
// A lasting force has to be added again for each step.
void Rigidbody::AddForce(const Vec3& force) { force_ += force; }

// Velocity of the centre of mass plus spin times lever arm: a spin of 2 rad/s about y adds 6 m/s
// along x at a point 3 m further along z.
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass_);
}

// ---------------------------------------------------------------- colliders

void Collider::OnEnable() { World(*this).ComponentEnabled(*this); }
void Collider::OnDisable() { World(*this).ComponentDisabled(*this); }
// Needed after a change to a collider's fields: Sync watches the settings of rigidbodies, not
// those of colliders. A disabled collider is skipped, as enabling it builds from the current
// fields anyway.
void Collider::Rebuild() {
  if (IsActiveAndEnabled()) World(*this).RebuildObject(gameObject());
}

// The rectangle is centred on the origin at height 0, and both triangles are wound so that their
// normals point up.
void MeshCollider::SetPlane(float width, float length) {
  const float w = width / 2, l = length / 2;
  vertices = {{-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}};
  triangles = {0, 2, 1, 0, 3, 2};
}

// The ramp is centred in x but starts at z = 0 and reaches `height` at z = `length`. It has no
// underside.
void MeshCollider::SetRamp(float width, float length, float height) {
  const float w = width / 2;
  vertices = {{-w, 0, 0}, {w, 0, 0}, {w, height, length}, {-w, height, length},
              {-w, 0, length}, {w, 0, length}};
  // Slope, back wall and the two side triangles.
  triangles = {0, 3, 2, 0, 2, 1, 4, 5, 2, 4, 2, 3, 0, 4, 3, 1, 2, 5};
}

// Heights are stored row by row, columns along x and rows along z, centred on the origin: 3
// columns of 10 m cells stand at x = -10, 0 and 10.
void MeshCollider::SetHeightField(int rows, int cols, float cellSize,
                                  const std::vector<float>& heights) {
  vertices.clear();
  triangles.clear();
  // Bad dimensions or too few heights leave the mesh empty, and MakeShape then gives it no shape.
  // The cast widens the product before it can overflow an int.
  if (rows < 2 || cols < 2 || heights.size() < static_cast<std::size_t>(rows) * cols) return;
  const float x0 = -(cols - 1) * cellSize / 2, z0 = -(rows - 1) * cellSize / 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      vertices.push_back({x0 + c * cellSize, heights[r * cols + c], z0 + r * cellSize});
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      // a and b lie on this row, d and e on the next: with 3 columns, row 1, column 0 gives 3, 4,
      // 6, 7. The winding a, d, e faces up.
      int a = r * cols + c, b = a + 1, d = a + cols, e = d + 1;
      triangles.insert(triangles.end(), {a, d, e, a, e, b});
    }
}

// ---------------------------------------------------------------- wheels

void WheelCollider::OnEnable() { World(*this).ComponentEnabled(*this); }
// Without the reset, GetWorldPose would go on returning the last simulated pose of a wheel that is
// no longer simulated.
void WheelCollider::OnDisable() {
  World(*this).ComponentDisabled(*this);
  grounded_ = false;
  poseValid_ = false;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (poseValid_) {
    position = posePosition_;
    rotation = poseRotation_;
    return;
  }
  // Not simulated yet: the wheel hangs at full extension.
  position = transform().position() - transform().up() * suspensionDistance;
  rotation = transform().rotation();
}

// ---------------------------------------------------------------- joints

void Joint::OnEnable() { World(*this).JointEnabled(*this); }
void Joint::OnDisable() { World(*this).JointDisabled(*this); }

// shared_from_this needs a body that a shared pointer already owns. Null disconnects; the Bullet
// constraint follows at the next SyncJoints.
void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body ? Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(body->shared_from_this()))
                       : Ref<Rigidbody>();
}

// The gap between the two anchors in the world, which the constraint works to close. It is also 0
// with no connected body, so 0 alone does not prove a coupling.
float Joint::Separation() const {
  const Rigidbody* other = connectedBody.get();
  if (!other) return 0;
  const Transform& a = transform();
  const Transform& b = other->transform();
  return Distance(a.position() + a.rotation().Rotate(anchor),
                  b.position() + b.rotation().Rotate(connectedAnchor));
}

// ---------------------------------------------------------------- queries

namespace Physics {
Vec3 gravity() { return PhysicsWorld::Of(Runtime::Require()).gravity(); }
void SetGravity(const Vec3& g) { PhysicsWorld::Of(Runtime::Require()).SetGravity(g); }
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) {
  return PhysicsWorld::Of(Runtime::Require()).Raycast(origin, direction, maxDistance, hit);
}
}  // namespace Physics

// ---------------------------------------------------------------- scene data

TRUCK_REGISTER_COMPONENT(Rigidbody, [](auto& c) {
  c.Field("mass", &Rigidbody::mass);
  c.Field("drag", &Rigidbody::drag);
  c.Field("angularDrag", &Rigidbody::angularDrag);
  c.Field("useGravity", &Rigidbody::useGravity);
  c.Field("isKinematic", &Rigidbody::isKinematic);
  c.Field("interpolation", &Rigidbody::interpolation);
  c.Field("freezeRotation", &Rigidbody::freezeRotation);
  c.Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);
  c.Field("centerOfMass", &Rigidbody::centerOfMass);
});

// The casts turn pointers to members of Collider into pointers to members of the registered class,
// because `&BoxCollider::center` alone still has the type `Vec3 Collider::*`.
#define TRUCK_COLLIDER_FIELDS(Class)              \
  c.Field("isTrigger", static_cast<bool Class::*>(&Collider::isTrigger)); \
  c.Field("center", static_cast<Vec3 Class::*>(&Collider::center));       \
  c.Field("friction", static_cast<float Class::*>(&Collider::friction))

TRUCK_REGISTER_COMPONENT(BoxCollider, [](auto& c) {
  TRUCK_COLLIDER_FIELDS(BoxCollider);
  c.Field("size", &BoxCollider::size);
});
TRUCK_REGISTER_COMPONENT(SphereCollider, [](auto& c) {
  TRUCK_COLLIDER_FIELDS(SphereCollider);
  c.Field("radius", &SphereCollider::radius);
});
TRUCK_REGISTER_COMPONENT(MeshCollider, [](auto& c) {
  TRUCK_COLLIDER_FIELDS(MeshCollider);
  c.Field("vertices", &MeshCollider::vertices);
  c.Field("triangles", &MeshCollider::triangles);
});
#undef TRUCK_COLLIDER_FIELDS

TRUCK_REGISTER_COMPONENT(WheelCollider, [](auto& c) {
  c.Field("radius", &WheelCollider::radius);
  c.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  c.Field("suspensionSpring", &WheelCollider::suspensionSpring);
  c.Field("suspensionDamper", &WheelCollider::suspensionDamper);
  c.Field("forwardFriction", &WheelCollider::forwardFriction);
  c.Field("rollInfluence", &WheelCollider::rollInfluence);
});

TRUCK_REGISTER_COMPONENT(Joint, [](auto& c) {
  c.Field("connectedBody", &Joint::connectedBody);
  c.Field("anchor", &Joint::anchor);
  c.Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
  c.Field("connectedAnchor", &Joint::connectedAnchor);
});

}  // namespace truck
