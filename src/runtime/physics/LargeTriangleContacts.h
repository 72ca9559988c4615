#pragma once
// A box touching a large ground triangle: Bullet's usual contact (closest points found by
// iteration) is off by centimetres against triangles tens or hundreds of metres across (road
// slabs, the city ground), so a trailer standing on its legs rocked, crept and could sink
// through. Against those the box's faces are clipped against the triangle instead; small
// triangles (terrain) keep the usual, cheaper contact.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

namespace truck {

// Registered for box against triangle; `usual` is the configuration's own convex pair function.
class BoxOnLargeTriangles : public btCollisionAlgorithmCreateFunc {
 public:
  explicit BoxOnLargeTriangles(const btConvexConvexAlgorithm::CreateFunc& usual) : usual_(usual) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* box,
                                                 const btCollisionObjectWrapper* triangle) override;

 private:
  const btConvexConvexAlgorithm::CreateFunc& usual_;
};

}  // namespace truck
