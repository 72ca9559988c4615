#pragma once
// Physics bodies, colliders, trigger volumes, wheels and joints.
//
// The world steps at the fixed physics step (Time::fixedDeltaTime, 50 Hz by default), after the
// components' FixedUpdate. Settings are plain fields: a change made by game code or scene data
// takes effect at the next step. Placing an object that carries a body (setting its transform)
// teleports the body at once; the body's own motion is written back to the transform after each
// step.
//
// Colliders on an object with a Rigidbody form that body's shape; colliders on an object without
// one are static world geometry. A collider marked isTrigger is a trigger volume: it pushes
// nothing and reports OnTriggerEnter / OnTriggerExit to the components of both objects when a
// body's colliders start or stop overlapping it.
#include <limits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace truck {

enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

class Rigidbody : public Component {
 public:
  // --- settings ---
  float mass = 1;             // kg, > 0
  float drag = 0;             // 1/s: each step velocity is divided by (1 + drag * dt)
  float angularDrag = 0.05f;  // 1/s, the same for angular velocity
  bool useGravity = true;
  // A kinematic body stays where game code places it: no gravity, never pushed, pushes others.
  bool isKinematic = false;
  // Interpolate: between physics steps the transform shows the pose blended from the last two
  // steps, so motion looks smooth at frame rates above the physics rate.
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  bool freezeRotation = false;
  // Automatic: the centre of the colliders. Otherwise `centerOfMass`, in local metres.
  bool automaticCenterOfMass = true;
  Vec3 centerOfMass{};

  void SetCenterOfMass(const Vec3& local) {
    centerOfMass = local;
    automaticCenterOfMass = false;
  }

  // --- state ---
  Vec3 velocity() const { return velocity_; }          // world, m/s
  Vec3 angularVelocity() const { return angularVelocity_; }  // world, rad/s
  void SetVelocity(const Vec3& v);
  void SetAngularVelocity(const Vec3& w);
  // A force in newtons through the centre of mass, for the next step only.
  void AddForce(const Vec3& force);
  // Velocity of the body at a world point (includes rotation).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  // The world centre of mass as of the last step.
  Vec3 worldCenterOfMass() const { return worldCenterOfMass_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  Vec3 velocity_{}, angularVelocity_{};
  Vec3 force_{};
  Vec3 worldCenterOfMass_{};
  unsigned long long serial_ = 0;
  bool velocityDirty_ = false;
  bool angularVelocityDirty_ = false;
};

// Base of the shapes. Geometry is read when the collider is enabled; after changing it at run
// time call Rebuild().
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};         // local offset of the shape, m
  float friction = 0.8f;  // [0, 1+]

  void Rebuild();
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  unsigned long long serial_ = 0;  // order of enabling, for a deterministic callback order
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // full extents, m
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // m
};

// A triangle mesh in local coordinates: static ground (roads, ramps, terrain patches). On a
// moving body it is used as its convex hull.
class MeshCollider : public Collider {
 public:
  Array<Vec3> vertices;
  Array<int> triangles;  // three vertex indices per triangle

  // Flat rectangle centred on the origin, facing up.
  void SetPlane(float width, float length);
  // A ramp along +z rising from 0 at z = 0 to `height` at z = `length`, with its top flat.
  void SetRamp(float width, float length, float height);
  // A terrain patch: `heights` is rows x cols (row-major, rows along z), `cellSize` apart,
  // centred on the origin.
  void SetHeightField(int rows, int cols, float cellSize, const std::vector<float>& heights);
};

// A suspended wheel of the body found on this object's parents (or on the object). The
// suspension hangs from where the object is, down the body's -y: at full extension the wheel
// centre is `suspensionDistance` below it. Game code sets the torques and the steering angle;
// the world applies them at the next step.
class WheelCollider : public Component {
 public:
  // --- settings ---
  float radius = 0.5f;               // m
  float suspensionDistance = 0.3f;   // rest length of the suspension, m
  float suspensionSpring = 150000;   // N/m
  float suspensionDamper = 15000;    // N·s/m
  float forwardFriction = 1.5f;      // grip coefficient of the tyre
  float rollInfluence = 0.1f;        // [0, 1]: how much side forces roll the body

  // --- inputs ---
  float motorTorque = 0;  // N·m at the wheel, + drives forward
  float brakeTorque = 0;  // N·m, >= 0
  float steerAngle = 0;   // degrees, + turns right

  // --- state, as of the last step ---
  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  float compression() const { return compression_; }  // m
  // The wheel centre and rotation (steering and spin) in world space.
  void GetWorldPose(Vec3& position, Quat& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  float rpm_ = 0;
  float compression_ = 0;
  Vec3 posePosition_{};
  Quat poseRotation_{};
  bool poseValid_ = false;
};

// A ball joint between this object's body and `connectedBody`: the point `anchor` of this body
// is held on the point `connectedAnchor` of the other. Without a connected body it holds nothing.
class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{};  // local to this object, m
  // When true, `connectedAnchor` is taken from where `anchor` is at the moment of connection.
  bool autoConfigureConnectedAnchor = true;
  Vec3 connectedAnchor{};  // local to the connected body's object, m

  // Connects (or, with nullptr, frees) the joint; takes effect at the next step.
  void SetConnectedBody(Rigidbody* body);
  // World distance between the two anchor points, m (0 when not connected).
  float Separation() const;

  void OnEnable() override;
  void OnDisable() override;
};

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  GameObject* object = nullptr;  // the object carrying the hit collider
};

namespace Physics {
Vec3 gravity();
void SetGravity(const Vec3& g);
// Closest solid (non-trigger) collider along the ray; false when none within maxDistance.
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity());
}  // namespace Physics

}  // namespace truck
