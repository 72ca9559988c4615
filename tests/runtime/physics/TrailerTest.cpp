#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

class TrailerTest : public PhysicsTest {
 protected:
  // Truck and trailer on the road, the trailer kinematic in its coupling pose as the missions
  // leave it; `extra` adds scenery.
  void BuildRig(const Vec3& at, std::function<void()> extra = {}) {
    Build([&, at, extra] {
      FlatGround();
      if (extra) extra();
      truck = &vehicles::BuildTruck(at);
      trailer = &vehicles::BuildTrailer(at + Vec3{0, 0, -20});
      trailer->GetComponent<Rigidbody>()->isKinematic = true;
    });
    Run(1);
    Vec3 p;
    Quat q;
    vehicles::CouplingPose(*truck, *trailer, p, q);
    trailer->transform().SetPositionAndRotation(p, q);
    Run(0.1);
    trailer->GetComponent<Rigidbody>()->isKinematic = false;  // released
    Run(1);
  }
  float Separation() { return trailer->GetComponent<Joint>()->Separation(); }

  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
};

TEST_F(TrailerTest, CouplesWhenTheHitchReachesTheKingpin) {
  BuildRig({0, 0.2f, 0});
  ASSERT_TRUE(truck->HasTrailer());
  EXPECT_EQ(truck->attachedTrailer.get(), trailer);
  EXPECT_EQ(trailer->attachedVehicle.get(), truck);
  Joint* joint = trailer->GetComponent<Joint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody.get(), truck->GetComponent<Rigidbody>());
  EXPECT_LT(Separation(), 0.05f);
}

TEST_F(TrailerTest, FollowsThroughANinetyDegreeTurnWithoutSeparating) {
  BuildRig({0, 0.2f, -600});
  ASSERT_TRUE(truck->HasTrailer());
  auto& pilot = truck->gameObject().AddComponent<Autopilot>();
  pilot.targetSpeed = 35;
  pilot.cornerSpeed = 15;
  pilot.SetRoute({{0, 0, -520}, {0, 0, -480}, {60, 0, -480}, {140, 0, -480}});
  truck->StartEngine();
  float worst = 0;
  Run(40, [&] { worst = std::max(worst, Separation()); });
  EXPECT_LT(worst, 0.05f);
  EXPECT_NEAR(WrapAngle(Heading(truck->transform())), 90, 10);
  EXPECT_NEAR(WrapAngle(Heading(trailer->transform())), 90, 15);  // pulled round behind
  EXPECT_GT(truck->transform().position().x, 60);
}

TEST_F(TrailerTest, FollowsUpATenPercentSlopeWithoutSeparating) {
  // 100 m at 10 % from z = 0, then a plateau 10 m up.
  BuildRig({0, 0.2f, -60}, [] {
    auto ramp = GameObject::Create("Ramp");
    ramp->AddComponent<MeshCollider>().SetRamp(14, 100, 10);
    vehicles::BuildBox("Plateau", {0, 9.5f, 200}, {14, 1, 200});
  });
  truck->StartEngine();
  truck->input.throttle = 1;
  float worst = 0;
  Run(20, [&] { worst = std::max(worst, Separation()); });
  EXPECT_LT(worst, 0.05f);
  EXPECT_GT(trailer->transform().position().z, 110);  // the whole rig is on the plateau
  EXPECT_GT(trailer->transform().position().y, 9);
}

TEST_F(TrailerTest, UncouplingFreesTheJointAndDoesNotRecoupleAtOnce) {
  BuildRig({0, 0.2f, -600});
  truck->DetachTrailer();
  EXPECT_FALSE(truck->HasTrailer());
  EXPECT_FALSE(trailer->IsAttached());
  EXPECT_FALSE(trailer->GetComponent<Joint>()->connectedBody.IsSet());
  Run(1);
  EXPECT_FALSE(truck->HasTrailer());  // still on the kingpin, but not coupled again
  truck->StartEngine();
  truck->input.throttle = 1;
  Run(6);
  EXPECT_FALSE(truck->HasTrailer());
  EXPECT_GT(Distance(truck->hitchWorldPosition(), trailer->kingpinWorldPosition()), 20);

  // Backed onto it again, it couples.
  truck->input = {};
  Run(8);
  Vec3 p;
  Quat q;
  trailer->GetComponent<Rigidbody>()->isKinematic = true;
  vehicles::CouplingPose(*truck, *trailer, p, q);
  trailer->transform().SetPositionAndRotation(p, q);
  Run(0.1);
  EXPECT_TRUE(truck->HasTrailer());
}

// Ten minutes parked on a long road slab: a trailer on its landing legs, and a rig held on its
// brakes or left with nothing pressed, neither creep nor sink; then the rig drives off.
TEST_F(TrailerTest, AParkedTrailerStaysPutOnItsLegsAndBehindAParkedTruck) {
  enum Parked { OnItsLegs, CoupledAndBraked, CoupledWithNothingPressed };
  constexpr float kSettle = 10, kParked = 600;  // s
  for (Parked parked : {OnItsLegs, CoupledAndBraked, CoupledWithNothingPressed}) {
    SCOPED_TRACE(parked);
    const Vec3 at{100, 0.2f, 0};  // off the slab's middle, where its triangles' corners are far
    if (parked == OnItsLegs) {
      Build([&] {
        FlatGround();
        trailer = &vehicles::BuildTrailer(at);
      });
    } else {
      BuildRig(at);
      ASSERT_TRUE(truck->HasTrailer());
      if (parked == CoupledAndBraked) truck->StartEngine(), truck->input = {.brake = 1, .handbrake = 1};
    }
    Run(kSettle);
    const Vec3 start = trailer->transform().position();
    float lowest = start.y, farthest = 0;
    Run(kParked, [&] {
      const Vec3 p = trailer->transform().position();
      lowest = std::min(lowest, p.y);
      farthest = std::max(farthest, std::hypot(p.x - start.x, p.z - start.z));
    });
    EXPECT_LT(farthest, 0.02f);  // m in ten minutes: well under the 0.5 cm/s a player would see
    EXPECT_GT(lowest, start.y - 0.01f);
    if (!truck) continue;
    EXPECT_LT(Separation(), 0.05f);
    // Rested for ten minutes, the rig drives off at once with its trailer.
    truck->StartEngine();
    truck->input = {.throttle = 1};
    Run(5);
    EXPECT_GT(truck->speed(), 15);
    EXPECT_LT(Separation(), 0.05f);
    EXPECT_GT(Distance(trailer->transform().position(), start), 10);
  }
}

TEST_F(TrailerTest, MovingTheCentreOfMassMarkerMovesTheCentreOfMass) {
  GameObject* marker = nullptr;
  GameObject* target = nullptr;
  Build([&] {
    FlatGround(300, 300);
    trailer = &vehicles::BuildTrailer({0, 0.2f, 0});
    marker = GameObject::Create("COM", &trailer->gameObject()).get();
    marker->transform().SetLocalPosition({0, 1.8f, -1});
    target = GameObject::Create("COMTarget", &trailer->gameObject()).get();
    target->transform().SetLocalPosition({0, 1.2f, 1.5f});
    trailer->COM = marker->ref();
  });
  Run(0.5);
  Rigidbody& rb = *trailer->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb.centerOfMass.z, -1, 1e-3f);
  marker->transform().SetPosition(target->transform().position());
  Run(0.1);
  EXPECT_FALSE(rb.automaticCenterOfMass);
  EXPECT_NEAR(rb.centerOfMass.y, 1.2f, 1e-3f);
  EXPECT_NEAR(rb.centerOfMass.z, 1.5f, 1e-3f);
  Run(2);  // the body was rebuilt around the new centre and still stands on its wheels
  EXPECT_NEAR(trailer->transform().position().y, 0, 0.3f);
}

TEST_F(TrailerTest, BothKinematicWhilePlacedThenReleasedTogether) {
  // The offroad pick-up: truck and trailer kinematic, placed in their coupling poses, both
  // released half a second later.
  Build([&] {
    FlatGround();
    truck = &vehicles::BuildTruck({0, 0.2f, -600});
    trailer = &vehicles::BuildTrailer({30, 0.2f, -600});
  });
  Run(1);
  Rigidbody& truckBody = *truck->GetComponent<Rigidbody>();
  Rigidbody& trailerBody = *trailer->GetComponent<Rigidbody>();
  truckBody.isKinematic = true;
  trailerBody.isKinematic = true;
  truck->transform().SetPositionAndRotation({0, 0, -500}, Quat::Euler(0, 90, 0));
  Vec3 p;
  Quat q;
  vehicles::CouplingPose(*truck, *trailer, p, q);
  trailer->transform().SetPositionAndRotation(p, q);
  Run(0.5);
  EXPECT_TRUE(truck->HasTrailer());
  EXPECT_EQ(truck->transform().position(), (Vec3{0, 0, -500}));
  truckBody.isKinematic = false;
  trailerBody.isKinematic = false;
  truck->StartEngine();
  truck->input.throttle = 1;
  float worst = 0;
  Run(6, [&] { worst = std::max(worst, Separation()); });
  EXPECT_LT(worst, 0.05f);
  EXPECT_GT(trailer->transform().position().x, 20);  // pulled along +x
}

TEST_F(TrailerTest, CentreOfMassMovedWhileCoupledKeepsTheJointTogether) {
  BuildRig({0, 0.2f, -600});
  GameObject* marker = GameObject::Create("COM", &trailer->gameObject()).get();
  marker->transform().SetLocalPosition({0, 1.8f, -1});
  trailer->COM = marker->ref();
  Run(0.2);
  marker->transform().SetLocalPosition({0, 1.2f, 2});  // as the pick-up sequences do
  truck->StartEngine();
  truck->input.throttle = 1;
  float worst = 0;
  Run(8, [&] { worst = std::max(worst, Separation()); });
  EXPECT_NEAR(trailer->GetComponent<Rigidbody>()->centerOfMass.z, 2, 1e-3f);
  EXPECT_TRUE(truck->HasTrailer());
  EXPECT_LT(worst, 0.05f);
  EXPECT_GT(truck->speed(), 30);
  EXPECT_GT(trailer->GetComponent<Rigidbody>()->velocity().z * 3.6f, 30);
}

}  // namespace
}  // namespace truck::testing
