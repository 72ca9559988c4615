// The driving commands of the script language and physics parts set up from a scene file.
#include "PhysicsFixture.h"
#include "SceneText.h"
#include "ScriptText.h"
#include "runtime/SceneLoader.h"
#include "runtime/Script.h"

namespace truck::testing {
namespace {

// The truck pointer belongs to the scene loaded by BuildPlayerTruck, so a driving test calls that
// before it runs a script.
class PhysicsScriptTest : public PhysicsTest {
 protected:
  // Returns the error text, empty when the script ran to its end. The name given here heads the
  // errors, as in "drive.script:1:", and what the script prints gathers in printed.
  std::string RunScript(const std::string& text) {
    return RunScriptText(runtime, text, "drive.script", printed);
  }
  // The slab reaches from z = -1000 to 1000, so a truck at -900 facing +z has 1900 m of road
  // ahead. It must be the player vehicle, or drive fails.
  void BuildPlayerTruck() {
    Build([&] {
      FlatGround();
      truck = &vehicles::BuildTruck({0, 0.2f, -900});
      VehicleKit::SetPlayerVehicle(truck);
    });
  }
  std::vector<std::string> printed;
  VehicleController* truck = nullptr;
};

TEST_F(PhysicsScriptTest, DriveHoldsTheControlsForTheGivenTimeThenReleasesThem) {
  BuildPlayerTruck();
  ASSERT_EQ(RunScript("engine start\n"
                      "drive throttle=0.8 steer=-0.2 for 3\n"
                      "inspect Truck\n"),
            "");
  EXPECT_EQ(VehicleKit::driverInput().throttle, 0);  // released after the 3 s
  // The game clock shows that drive held the script up for its 3 s; 0.05 s leaves room for two
  // frames of 0.02 s.
  EXPECT_NEAR(runtime.time().time, 3, 0.05);
  EXPECT_GT(truck->speed(), 5);
  EXPECT_LT(truck->transform().position().x, -0.1f);  // steered left
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(printed[0].find("| VehicleController enabled=true engine=true speed="), std::string::npos);
  EXPECT_NE(printed[0].find("heading="), std::string::npos);
}

TEST_F(PhysicsScriptTest, BadDriveCommandsNameTheirLine) {
  BuildPlayerTruck();
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"drive throttle=1.5\n", "drive.script:1: throttle must be between 0.000 and 1.000"},
      {"wait 0\ndrive gear=2\n", "drive.script:2: drive: unknown control \"gear\""},
      {"drive throttle=x\n", "drive.script:1: throttle needs a number, not \"x\""},
      {"drive for 2 steer=1\n", "drive.script:1: drive: 'for' takes the last value"},
      {"engine warp\n", "drive.script:1: engine: expected start, stop or toggle"},
      {"autopilot 3\n", "drive.script:1: autopilot: expected X,Z, not \"3\""},
  };
  for (const auto& c : cases) EXPECT_EQ(RunScript(c.script), c.error) << c.script;
  // Cleared only after the table, so no case above can fail for want of a vehicle instead of for
  // its own mistake.
  VehicleKit::SetPlayerVehicle(nullptr);
  EXPECT_EQ(RunScript("drive throttle=1\n"), "drive.script:1: drive: there is no player vehicle");
}

TEST_F(PhysicsScriptTest, AutopilotCommandDrivesTheRoute) {
  BuildPlayerTruck();
  // The route is 50 m straight on, then about 57 m on the diagonal, so 30 s are enough at an
  // average of 3.6 m/s.
  ASSERT_EQ(RunScript("engine start\nautopilot 0,-850 40,-810 speed=30\nwait 30\n"), "");
  EXPECT_TRUE(truck->GetComponent<Autopilot>()->finished());
  EXPECT_LT(Distance(truck->transform().position(), {40, 0, -810}), 10);
  // Off disables the Autopilot but leaves it on the truck, where GetComponent still finds it.
  ASSERT_EQ(RunScript("autopilot off\n"), "");
  EXPECT_FALSE(truck->GetComponent<Autopilot>()->enabled());
}

TEST_F(PhysicsScriptTest, SceneFileSetsUpBodiesTriggersAndTheKit) {
  // The crate's default collider stands on the ground's top at -0.5 + 0.5 = 0. Enum settings are
  // plain numbers: 1 must load as Interpolate and 5 as Top.
  const char* text = R"({
    "objects": [
      { "name": "Ground", "transform": {"position": [0, -0.5, 0]},
        "components": [ {"BoxCollider": {"size": [200, 1, 200]}} ] },
      { "name": "Gate", "tag": "Gate", "transform": {"position": [0, 1, 20]},
        "components": [ {"BoxCollider": {"isTrigger": true, "size": [6, 4, 2]}} ] },
      { "name": "Crate", "transform": {"position": [0, 0.5, 0]},
        "components": [ {"BoxCollider": {}},
                        {"Rigidbody": {"mass": 40, "drag": 0.5, "interpolation": 1,
                                       "automaticCenterOfMass": false, "centerOfMass": [0, -0.2, 0]}} ] },
      { "name": "RigCamera",
        "components": [ {"VehicleCamera": {"TPSDistance": 16, "TPSHeight": 6.5, "cameraMode": 5}} ] }
    ]
  })";
  AddSceneText(runtime, "FromFile", text, "physics.json");
  ASSERT_TRUE(runtime.LoadNow("FromFile")) << Log::Captured().back().text;
  Run(1);
  auto* crate = runtime.FindAny("Crate")->GetComponent<Rigidbody>();
  EXPECT_EQ(crate->mass, 40);
  EXPECT_EQ(crate->interpolation, RigidbodyInterpolation::Interpolate);
  EXPECT_NEAR(crate->worldCenterOfMass().y, 0.3f, 0.02f);  // resting, centre 0.2 below middle
  EXPECT_TRUE(runtime.FindAny("Gate")->GetComponent<BoxCollider>()->isTrigger);
  auto* cam = runtime.FindAny("RigCamera")->GetComponent<VehicleCamera>();
  EXPECT_EQ(cam->cameraMode, CameraMode::Top);
  EXPECT_EQ(cam->TPSHeight, 6.5f);
}

}  // namespace
}  // namespace truck::testing
