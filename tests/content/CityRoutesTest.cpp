// The city's route legs are drivable as laid out: every leg's ground path keeps a truck's width
// clear of the walls, ends inside the trigger it names, and passes the triggers its arrow
// guards in the order of the mission (gates before the stop or delivery).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "TestRuntime.h"
#include "level/CitySceneSlots.h"
#include "level/RoutePath.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Physics.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

constexpr float kHalfTruckWidth = 1.3f;   // m either side of the path that must stay clear
constexpr float kSampleStep = 1.0f;       // m between checked points along a path
constexpr float kCheckHeight = 0.6f;      // m above the path, below every wall top
constexpr float kTriggerNearPath = 8.0f;  // m: a guarded trigger stands on its leg

struct Wall {
  const BoxCollider* box;
  std::string path;
};

std::string PathOf(const GameObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

bool Inside(const BoxCollider& b, const Vec3& world, float margin = 0) {
  const Vec3 p = b.transform().InverseTransformPoint(world) - b.center;
  return std::fabs(p.x) <= b.size.x / 2 + margin && std::fabs(p.y) <= b.size.y / 2 + margin &&
         std::fabs(p.z) <= b.size.z / 2 + margin;
}

// Distance (m, on the ground plane) from `p` to the polyline and the arc length where it is nearest.
std::pair<float, float> NearestOnPath(const Array<Vec3>& pts, const Vec3& p) {
  float best = 1e9f, at = 0, walked = 0;
  for (int i = 1; i < pts.Length(); ++i) {
    const Vec3 a = pts[i - 1], b = pts[i];
    const float dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz;
    const float len = std::sqrt(l2);
    const float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / l2, 0.0f, 1.0f) : 0;
    const float d = std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
    if (d < best) {
      best = d;
      at = walked + t * len;
    }
    walked += len;
  }
  return {best, at};
}

class CityRoutesTest : public testing::RuntimeTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::LoadShippedScene(runtime, "GamePlay"));
    for (BoxCollider* b : runtime.FindComponents<BoxCollider>(true))
      if (!b->isTrigger && !b->gameObject().GetComponentInParent<Rigidbody>() && b->gameObject().activeInHierarchy())
        walls.push_back({b, PathOf(b->gameObject())});
    legs = runtime.FindComponents<RoutePath>(true);
  }
  ~CityRoutesTest() override {
    MainMenu::levelno = 0;
    GarageManager::currentTruckIndex = 0;
  }
  std::vector<Wall> walls;
  std::vector<RoutePath*> legs;
};

TEST_F(CityRoutesTest, EveryLegKeepsATrucksWidthClearOfTheWalls) {
  ASSERT_EQ(legs.size(), 12u);
  for (const RoutePath* leg : legs) {
    const std::string name = PathOf(leg->gameObject());
    ASSERT_GE(leg->points.Length(), 2) << name;
    bool clear = true;  // one report per leg is enough to find the spot
    for (int i = 1; i < leg->points.Length() && clear; ++i) {
      const Vec3 a = leg->points[i - 1], b = leg->points[i];
      const float len = std::hypot(b.x - a.x, b.z - a.z);
      if (len <= 0) continue;
      const Vec3 side{(b.z - a.z) / len, 0, -(b.x - a.x) / len};
      for (float s = 0; s <= len && clear; s += kSampleStep) {
        const Vec3 c = a + (b - a) * (s / len) + Vec3{0, kCheckHeight, 0};
        for (float off : {-kHalfTruckWidth, 0.0f, kHalfTruckWidth})
          for (const Wall& w : walls)
            if (clear && Inside(*w.box, c + side * off)) {
              ADD_FAILURE() << name << " runs into " << w.path << " near (" << c.x << ", " << c.z << ")";
              clear = false;
            }
      }
    }
  }
}

// Start, coupling and delivery poses: a rig placed there must not stand in a wall.
TEST_F(CityRoutesTest, EveryPoseLeavesTheRigClearOfTheWalls) {
  constexpr float kHalfLength = 6.8f;  // m: half a trailer, more than half a tractor
  const GameObject* poses = nullptr;
  for (const auto& r : runtime.roots())
    if (r->name() == cityscene::kPoses) poses = r.get();
  ASSERT_TRUE(poses);
  EXPECT_GE(poses->childCount(), 22);
  for (const auto& p : poses->children()) {
    const Transform& t = p->transform();
    bool clear = true;
    for (float along = -kHalfLength; along <= kHalfLength && clear; along += kSampleStep)
      for (float off : {-kHalfTruckWidth, 0.0f, kHalfTruckWidth})
        for (const Wall& w : walls) {
          const Vec3 at = t.position() + t.forward() * along + t.right() * off + Vec3{0, -0.8f, 0};
          if (clear && Inside(*w.box, at)) {
            ADD_FAILURE() << p->name() << " stands in " << w.path;
            clear = false;
          }
        }
  }
}

TEST_F(CityRoutesTest, EveryLegEndsInItsTriggerAndPassesItsGuardedTriggersInOrder) {
  for (const RoutePath* leg : legs) {
    const std::string name = PathOf(leg->gameObject());
    ASSERT_TRUE(leg->target) << name;
    EXPECT_EQ(leg->target->tag(), leg->targetTag) << name;
    const auto* box = leg->target->GetComponent<BoxCollider>();
    ASSERT_TRUE(box && box->isTrigger) << name;
    const Vec3 end = leg->points[leg->points.Length() - 1] + Vec3{0, 1, 0};
    EXPECT_TRUE(Inside(*box, end)) << name << " ends outside " << leg->targetTag;

    // the triggers under the arrow: on the path, the leg's own target last
    float last = -1;
    std::string lastTag;
    for (const auto& child : leg->gameObject().children()) {
      const auto* t = child->GetComponent<BoxCollider>();
      if (!t || !t->isTrigger) continue;
      const auto [dist, at] = NearestOnPath(leg->points, child->transform().position());
      EXPECT_LE(dist, kTriggerNearPath) << name << ": " << child->tag() << " is off the route";
      EXPECT_GT(at, last) << name << ": " << child->tag() << " comes before " << lastTag;
      last = at;
      lastTag = child->tag();
    }
  }
}

}  // namespace
}  // namespace truck
