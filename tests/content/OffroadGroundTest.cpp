// The offroad valley's ground as shipped: the collider is the drawn terrain, the river's fail
// volumes take in its whole winding channel and no leg but the ford's enters them, and every
// leg runs on ground at its own height (relief rises beside the roads, never over them).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "ShippedScene.h"
#include "TestRuntime.h"
#include "level/RoutePath.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

constexpr float kOnItsGround = 0.5f;  // m a leg point may lie off the surface under it

bool Inside(const BoxCollider& b, const Vec3& world) {
  const Vec3 p = b.transform().InverseTransformPoint(world) - b.center;
  return std::fabs(p.x) <= b.size.x / 2 && std::fabs(p.y) <= b.size.y / 2 && std::fabs(p.z) <= b.size.z / 2;
}

class OffroadGroundTest : public testing::RuntimeTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::LoadShippedScene(runtime, "OffRoadGamePlay"));
    GameObject* ground = runtime.FindAny("World/Terrain/Ground");
    ASSERT_TRUE(ground);
    collider = ground->GetComponent<MeshCollider>();
    ASSERT_TRUE(collider);
    for (const BoxCollider* box : runtime.FindComponents<BoxCollider>(true))
      if (box->isTrigger && box->gameObject().tag() == "fail") fails.push_back(box);
    ASSERT_FALSE(fails.empty());
  }
  bool InAFailVolume(const Vec3& p) const {
    for (const BoxCollider* box : fails)
      if (Inside(*box, p)) return true;
    return false;
  }
  MeshCollider* collider = nullptr;
  std::vector<const BoxCollider*> fails;
};

TEST_F(OffroadGroundTest, TheGroundColliderIsTheDrawnTerrain) {
  std::map<std::pair<long, long>, float> solid;
  for (const Vec3& v : collider->vertices) solid[{std::lround(v.x * 10), std::lround(v.z * 10)}] = v.y;
  int patches = 0;
  for (const MeshRenderer* r : runtime.FindComponents<MeshRenderer>(true)) {
    const MeshShape& m = r->mesh;
    if (m.kind != MeshShapeKind::Terrain) continue;
    ++patches;
    const Vec3 c = r->transform().position();
    for (int iz = 0; iz < m.resolutionZ; ++iz)
      for (int ix = 0; ix < m.resolutionX; ++ix) {
        const float x = c.x + (float(ix) / (m.resolutionX - 1) - 0.5f) * m.size.x;
        const float z = c.z + (float(iz) / (m.resolutionZ - 1) - 0.5f) * m.size.z;
        const auto it = solid.find({std::lround(x * 10), std::lround(z * 10)});
        ASSERT_NE(it, solid.end()) << "no collider vertex under the drawn sample at " << x << ", " << z;
        ASSERT_NEAR(it->second, c.y + m.heights[static_cast<std::size_t>(iz * m.resolutionX + ix)] * m.size.y, 1e-3f)
            << "at " << x << ", " << z;
      }
  }
  EXPECT_GT(patches, 0);
}

TEST_F(OffroadGroundTest, TheRiverChannelLiesInsideItsFailVolumesAndOnlyTheFordLegEntersThem) {
  // Wherever the first surface from above lies a metre under the volumes' top is river bed
  // (shallower dips are the ford's bed and the ground tucked under yards' edges).
  float top = -1e9f;
  for (const BoxCollider* box : fails)
    if (box->gameObject().name().rfind("River", 0) == 0)
      top = std::max(top, box->transform().position().y + box->center.y + box->size.y / 2);
  ASSERT_GT(top, -1e9f);
  int bed = 0;
  for (const Vec3& v : collider->vertices) {
    RaycastHit hit;
    if (v.y >= top - 1 || !Physics::Raycast({v.x, 100, v.z}, {0, -1, 0}, hit, 200) || hit.point.y >= top - 1) continue;
    ++bed;
    EXPECT_TRUE(InAFailVolume(hit.point)) << "river bed outside the fail volumes at " << v.x << ", " << v.z;
  }
  EXPECT_GT(bed, 0);
  for (const RoutePath* leg : runtime.FindComponents<RoutePath>(true))
    for (const Vec3& p : leg->points)
      EXPECT_FALSE(InAFailVolume(p + Vec3{0, 0.5f, 0}))
          << leg->gameObject().name() << " runs into the river at " << p.x << ", " << p.z;
}

TEST_F(OffroadGroundTest, EveryLegRunsOnGroundAtItsOwnHeight) {
  for (const RoutePath* leg : runtime.FindComponents<RoutePath>(true))
    for (const Vec3& p : leg->points) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(p + Vec3{0, 30, 0}, {0, -1, 0}, hit, 60))
          << leg->gameObject().name() << ": nothing under " << p.x << ", " << p.z;
      if (hit.object->GetComponentInParent<Rigidbody>()) continue;  // a truck waiting at its start
      EXPECT_NEAR(hit.point.y, p.y, kOnItsGround)
          << leg->gameObject().name() << " at " << p.x << ", " << p.z << " (hit " << hit.object->name() << ")";
    }
}

}  // namespace
}  // namespace truck
