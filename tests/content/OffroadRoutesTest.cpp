// The offroad legs as laid out: each leg's ground path ends inside the trigger it names and runs
// past its level's checkpoints, torque zones and gates in the order the mission expects them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TestRuntime.h"
#include "level/RoutePath.h"
#include "platform/Physics.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

// Loads the offroad scene from the content directory and checks its route legs against the
// triggers placed in it. One test takes the RoutePath components found in the scene and asks
// whether the last point lies in the target's box. The other walks a hand-written table of arrows
// and triggers, where NearestOnPath turns each trigger into a distance from the path and an arc
// length that must grow down the list. Both rely on SetUp having loaded the scene. Height counts
// in the box test but not in the path test.
constexpr float kTriggerNearPath = 6.0f;  // m: a trigger the leg passes stands on its path

// Works in the box's own frame, so a turned box needs no special case. The size is a full extent,
// hence the halves: a size.x of 8 accepts local x from -4 to 4, edges included.
bool Inside(const BoxCollider& b, const Vec3& world) {
  const Vec3 p = b.transform().InverseTransformPoint(world) - b.center;
  return std::fabs(p.x) <= b.size.x / 2 && std::fabs(p.y) <= b.size.y / 2 && std::fabs(p.z) <= b.size.z / 2;
}

// Distance (m, on the ground plane) from `p` to the polyline and the arc length where it is nearest.
std::pair<float, float> NearestOnPath(const Array<Vec3>& pts, const Vec3& p) {
  // With fewer than two points the loop never runs and the distance stays at 1e9, which fails the
  // caller's limit.
  float best = 1e9f, at = 0, walked = 0;
  for (int i = 1; i < pts.Length(); ++i) {
    const Vec3 a = pts[i - 1], b = pts[i];
    const float dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz, len = std::sqrt(l2);
    // Projects the point onto the segment and clamps to its ends; a repeated point has zero length
    // and would otherwise divide by zero. From (0, 0) to (10, 0) with p at (4, 3), t is 40 / 100 =
    // 0.4, the distance 3 and the arc length walked + 4.
    const float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / l2, 0.0f, 1.0f) : 0;
    const float d = std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
    // The strict comparison keeps the earlier spot when two are equally near. Here walked still
    // excludes the current segment, so it must grow only afterwards.
    if (d < best) best = d, at = walked + t * len;
    walked += len;
  }
  return {best, at};
}

class OffroadRoutesTest : public testing::RuntimeTest {
 protected:
  // A fatal assertion here makes GoogleTest skip the test body, so no test runs on a scene that
  // did not load.
  void SetUp() override {
    const auto file = ContentDir() / "scenes" / "OffRoadGamePlay.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    runtime.scenes().Add("OffRoadGamePlay", SceneFilePreparation(file));
    ASSERT_TRUE(runtime.LoadNow("OffRoadGamePlay"));
  }
  GameObject* Find(const std::string& path) { return runtime.FindAny(path); }
};

TEST_F(OffroadRoutesTest, EveryLegEndsInItsTrigger) {
  const auto legs = runtime.FindComponents<RoutePath>(true);
  // Without a fixed count, a scene with no legs would pass the loop unchecked. The table in the
  // next test also has eight entries, so a new leg touches both.
  ASSERT_EQ(legs.size(), 8u);
  for (const RoutePath* leg : legs) {
    const std::string name = leg->gameObject().name();
    ASSERT_TRUE(leg->target) << name;
    EXPECT_EQ(leg->target->tag(), leg->targetTag) << name;
    const auto* box = leg->target->GetComponent<BoxCollider>();
    ASSERT_TRUE(box && box->isTrigger) << name;
    // The end point is raised by 1 m because Inside also checks height. Indexing the last point
    // needs a path that is not empty.
    EXPECT_TRUE(Inside(*box, leg->points[leg->points.Length() - 1] + Vec3{0, 1, 0})) << name << " ends outside "
                                                                                       << leg->targetTag;
  }
}

// Each leg and the triggers it must pass, in driving order.
struct LegOrder {
  const char* arrow;
  std::vector<const char*> triggers;
};

TEST_F(OffroadRoutesTest, EveryLegPassesItsTriggersInMissionOrder) {
  // The order within each list is the expectation itself. A trigger under World can serve several
  // legs: MillPigeons stands in the lists of Arrow3 and Arrow7.
  const std::vector<LegOrder> table = {
      {"Levels/L1/Arrows/Arrow0",
       {"Levels/L1/Checkpoints/CheckPoint0", "World/Animals/Zones/OrchardFly", "Levels/L1/Torque/FootA",
        "World/Animals/Zones/PastureGoats", "Levels/L1/Checkpoints/CheckPoint1", "Levels/L1/Torque/ApexH1",
        "Levels/L1/Torque/FootB", "Levels/L1/Checkpoints/CheckPoint2", "Levels/L1/Torque/ApexH2",
        "Levels/L1/Torque/FootC", "Levels/L1/Checkpoints/CheckPoint3", "Levels/L1/Torque/Top", "World/Gates/LodgeGate",
        "Levels/L1/OFL1Destination"}},
      {"Levels/L2/Arrows/Arrow1", {"World/Gates/FarmGate", "Levels/L2/Arrows/Arrow1/TrailerL2"}},
      {"Levels/L2/Arrows/Arrow2",
       {"World/Animals/Zones/PaddockGoats", "Levels/L2/Checkpoints/CheckPoint0", "World/Animals/Zones/BarnPigeons",
        "Levels/L2/Checkpoints/CheckPoint1", "Levels/L2/Arrows/Arrow2/L2Cutscene", "Levels/L2/Checkpoints/CheckPoint2",
        "Levels/L2/Checkpoints/CheckPoint3", "Levels/L2/OFL2Destination"}},
      {"Levels/L3/Arrows/Arrow3",
       {"Levels/L3/Checkpoints/CheckPoint0", "World/Animals/Zones/MillPigeons", "Levels/L3/Checkpoints/CheckPoint1",
        "Levels/L3/Checkpoints/CheckPoint2", "World/Animals/Zones/ForestDeer", "World/Gates/RoadworksBarrier",
        "Levels/L3/OFL3Destination"}},
      {"Levels/L4/Arrows/Arrow4", {"Levels/L4/Arrows/Arrow4/TrailerL4"}},
      {"Levels/L4/Arrows/Arrow5",
       {"World/Gates/ReserveGate", "Levels/L4/Checkpoints/CheckPoint0", "World/Animals/Zones/ReserveZebras",
        "Levels/L4/Checkpoints/CheckPoint1", "Levels/L4/Checkpoints/CheckPoint2", "Levels/L4/Checkpoints/CheckPoint3",
        "Levels/L4/OFL4Destination"}},
      {"Levels/L5/Arrows/Arrow6", {"World/Gates/LumberGate", "Levels/L5/Arrows/Arrow6/TrailerL5"}},
      {"Levels/L5/Arrows/Arrow7",
       {"Levels/L5/Checkpoints/CheckPoint0", "Levels/L5/Checkpoints/CheckPoint1", "Levels/L5/Checkpoints/CheckPoint2",
        "World/Animals/Zones/MillPigeons", "Levels/L5/Checkpoints/CheckPoint3", "Levels/L5/OFL5Destination"}},
  };
  for (const LegOrder& leg : table) {
    GameObject* arrow = Find(leg.arrow);
    ASSERT_TRUE(arrow) << leg.arrow;
    const RoutePath* route = arrow->GetComponent<RoutePath>();
    ASSERT_TRUE(route) << leg.arrow;
    // Below any arc length, so a first trigger at the very start of the path (0) still passes the
    // strict comparison.
    float last = -1;
    std::string lastName = "the start";
    for (const char* path : leg.triggers) {
      GameObject* trigger = Find(path);
      ASSERT_TRUE(trigger) << path;
      // Measures from the trigger object's position, so an offset of its collider's centre is not
      // counted.
      const auto [dist, at] = NearestOnPath(route->points, trigger->transform().position());
      EXPECT_LE(dist, kTriggerNearPath) << leg.arrow << ": " << path << " is off the route";
      // Strictly greater: two triggers whose nearest spot is the same, say both at 40 m, fail as
      // out of order.
      EXPECT_GT(at, last) << leg.arrow << ": " << path << " comes before " << lastName;
      last = at;
      lastName = path;
    }
  }
}

}  // namespace
}  // namespace truck
