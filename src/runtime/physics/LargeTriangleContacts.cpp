/*
 * Chooses between Bullet's two ways of making box contacts by the size of the triangle. The
 * factory builds an Algorithm in the dispatcher's memory with the usual function's solver and
 * settings, and that object measures its triangle anew in each collision pass.
 */
#include "runtime/physics/LargeTriangleContacts.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>

namespace truck {
namespace {

constexpr float kLargeTriangleEdge = 50;  // m: the longest edge from which a triangle counts as large

class Algorithm : public btConvexConvexAlgorithm {
 public:
  using btConvexConvexAlgorithm::btConvexConvexAlgorithm;
  void processCollision(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    const auto* t = static_cast<const btTriangleShape*>(triangle->getCollisionShape());
    const btVector3* v = t->m_vertices1;
    // Squared lengths are compared with the squared limit: an edge of 60 m gives 3600 against 2500
    // and counts as large, one of exactly 50 m does not.
    const btScalar longest = std::max({v[0].distance2(v[1]), v[1].distance2(v[2]), v[2].distance2(v[0])});
    // The choice goes into a copy, since `info` is const.
    btDispatcherInfo mine = info;
    mine.m_enableSatConvex = longest > kLargeTriangleEdge * kLargeTriangleEdge;
    btConvexConvexAlgorithm::processCollision(box, triangle, mine, result);
  }
};
// A data member added to Algorithm would stop the build here.
static_assert(sizeof(Algorithm) == sizeof(btConvexConvexAlgorithm), "fits the dispatcher's pool");

}  // namespace

btCollisionAlgorithm* BoxOnLargeTriangles::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                    const btCollisionObjectWrapper* box,
                                                                    const btCollisionObjectWrapper* triangle) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
  return new (mem) Algorithm(ci.m_manifold, ci, box, triangle, usual_.m_pdSolver,
                             usual_.m_numPerturbationIterations,
                             usual_.m_minimumPointsPerturbationThreshold);
}

}  // namespace truck
