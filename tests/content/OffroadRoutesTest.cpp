// The offroad legs as laid out: each leg's ground path ends inside the trigger it names and runs
// past its level's checkpoints, torque zones and gates in the order the mission expects them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "TestRuntime.h"
#include "level/OffroadSceneSlots.h"
#include "level/RoutePath.h"
#include "platform/Physics.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

// Checks the shipped offroad routes as plain geometry, without driving a truck. One test holds
// each route's last point against the box of its target; the other projects trigger positions onto
// the route and compares how far along they fall. Both read what the scene data holds, so moving a
// checkpoint, gate or route point can fail them with no code change.
constexpr float kTriggerNearPath = 6.0f;  // m: a trigger the leg passes stands on its path

// Tests in the box's local space, so a turned trigger is measured along its own axes; a point
// exactly on a face counts as inside.
bool Inside(const BoxCollider& b, const Vec3& world) {
  const Vec3 p = b.transform().InverseTransformPoint(world) - b.center;
  return std::fabs(p.x) <= b.size.x / 2 && std::fabs(p.y) <= b.size.y / 2 && std::fabs(p.z) <= b.size.z / 2;
}

// Distance (m, on the ground plane) from `p` to the polyline and the arc length where it is nearest.
std::pair<float, float> NearestOnPath(const Array<Vec3>& pts, const Vec3& p) {
  // With fewer than two points the loop never runs and the distance stays 1e9, which no nearness
  // limit accepts.
  float best = 1e9f, at = 0, walked = 0;
  for (int i = 1; i < pts.Length(); ++i) {
    const Vec3 a = pts[i - 1], b = pts[i];
    const float dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz, len = std::sqrt(l2);
    // Clamping keeps the nearest point on the segment, and a repeated point (l2 = 0) uses its
    // start instead of dividing by zero. From (0, 0) to (10, 0) with p at (4, 3): t = 0.4, d = 3,
    // and the arc length is walked + 4.
    const float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / l2, 0.0f, 1.0f) : 0;
    const float d = std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
    // Strictly less, so on a tie the earlier stretch of the path wins.
    if (d < best) best = d, at = walked + t * len;
    walked += len;
  }
  return {best, at};
}

class OffroadRoutesTest : public testing::RuntimeTest {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::LoadShippedScene(runtime, "OffRoadGamePlay")); }
  GameObject* Find(const std::string& path) { return runtime.FindAny(path); }
};

TEST_F(OffroadRoutesTest, EveryLegEndsInItsTrigger) {
  const auto legs = runtime.FindComponents<RoutePath>(true);
  // Matches the eight rows of the order table below; that test walks only its table, so a new leg
  // needs a row there too.
  ASSERT_EQ(legs.size(), 8u);
  for (const RoutePath* leg : legs) {
    const std::string name = leg->gameObject().name();
    ASSERT_TRUE(leg->target) << name;
    EXPECT_EQ(leg->target->tag(), leg->targetTag) << name;
    const auto* box = leg->target->GetComponent<BoxCollider>();
    ASSERT_TRUE(box && box->isTrigger) << name;
    // The last point is raised 1 m before the test because the box is checked in height as well.
    EXPECT_TRUE(Inside(*box, leg->points[leg->points.Length() - 1] + Vec3{0, 1, 0})) << name << " ends outside "
                                                                                       << leg->targetTag;
  }
}

// Each leg and the triggers it must pass, in driving order.
struct LegOrder {
  std::string arrow;
  std::vector<std::string> triggers;
};

TEST_F(OffroadRoutesTest, EveryLegPassesItsTriggersInMissionOrder) {
  using namespace offroadscene;
  // Levels count from 0 here, so cp(0, i) belongs to the kL1 arrow.
  const auto cp = [](int level, int i) { return CheckpointPath(level, i); };
  const auto torque = [](const char* zone) { return L1TorqueZones() + "/" + zone; };
  const auto zone = [](const char* name) { return AnimalZone(name); };
  const std::vector<LegOrder> table = {
      {ArrowPath(kL1DeliveryArrow),
       {cp(0, 0), zone("OrchardFly"), torque("FootA"), zone("PastureGoats"), cp(0, 1), torque("ApexH1"),
        torque("FootB"), cp(0, 2), torque("ApexH2"), torque("FootC"), cp(0, 3), torque("Top"),
        GatePath("LodgeGate"), DeliveryTrigger(0)}},
      {ArrowPath(kL2TrailerArrow), {GatePath("FarmGate"), L2PickUpTrigger()}},
      {ArrowPath(kL2DeliveryArrow),
       {zone("PaddockGoats"), cp(1, 0), zone("BarnPigeons"), cp(1, 1), L2FordTrigger(), cp(1, 2), cp(1, 3),
        DeliveryTrigger(1)}},
      {ArrowPath(kL3DeliveryArrow),
       {cp(2, 0), zone("MillPigeons"), cp(2, 1), cp(2, 2), zone("ForestDeer"), GatePath("RoadworksBarrier"),
        DeliveryTrigger(2)}},
      {ArrowPath(kL4TrailerArrow), {L4PickUpTrigger()}},
      {ArrowPath(kL4DeliveryArrow),
       {GatePath("ReserveGate"), cp(3, 0), zone("ReserveZebras"), cp(3, 1), cp(3, 2), cp(3, 3),
        DeliveryTrigger(3)}},
      {ArrowPath(kL5TrailerArrow), {GatePath("LumberGate"), L5PickUpTrigger()}},
      {ArrowPath(kL5DeliveryArrow),
       {cp(4, 0), cp(4, 1), cp(4, 2), zone("MillPigeons"), cp(4, 3), DeliveryTrigger(4)}},
  };
  for (const LegOrder& leg : table) {
    GameObject* arrow = Find(leg.arrow);
    ASSERT_TRUE(arrow) << leg.arrow;
    const RoutePath* route = arrow->GetComponent<RoutePath>();
    ASSERT_TRUE(route) << leg.arrow;
    // Starts below 0 so that a first trigger at the very start of the route, arc length 0, still
    // passes.
    float last = -1;
    std::string lastName = "the start";
    for (const std::string& path : leg.triggers) {
      GameObject* trigger = Find(path);
      ASSERT_TRUE(trigger) << path;
      const auto [dist, at] = NearestOnPath(route->points, trigger->transform().position());
      EXPECT_LE(dist, kTriggerNearPath) << leg.arrow << ": " << path << " is off the route";
      EXPECT_GT(at, last) << leg.arrow << ": " << path << " comes before " << lastName;
      // Moves on even after a failed check, so each trigger is compared with its direct
      // predecessor: 40, 90, 70, 80 reports only the 70.
      last = at;
      lastName = path;
    }
  }
}

}  // namespace
}  // namespace truck
