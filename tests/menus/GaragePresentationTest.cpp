// The showroom's motion and the progress widgets: the settling truck, the hue cycle, the orbit
// control's drags and limits, the progress bar and the slider move.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneText.h"
#include "TestRuntime.h"
#include "menus/CameraRotate.h"
#include "menus/GarageVehicle.h"
#include "menus/MaterialColorScroller.h"
#include "menus/ProgressBar.h"
#include "menus/RG_RotateAround.h"
#include "menus/SliderMove.h"
#include "platform/Pointer.h"

namespace truck {
namespace {

class GaragePresentationTest : public testing::RuntimeTest {
 protected:
  // The pointer is shared static state. Releasing it here, at its current position, keeps a test
  // that stops in mid-drag from leaving it pressed for the next one.
  ~GaragePresentationTest() override { Pointer::Release(Pointer::Position()); }
  // The path must name an object in the loaded scene, as the result is dereferenced directly.
  GameObject& Obj(const std::string& path) { return *GameObject::FindInList(runtime.roots(), path); }
  // Replaces the scene under the one name "Scene" and runs a frame, so checks made right after
  // Load() see the components after their first update.
  void Load(const std::string& text) {
    testing::AddSceneText(runtime, "Scene", text);
    ASSERT_TRUE(runtime.LoadNow("Scene"));
    runtime.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame();
  }
};

TEST_F(GaragePresentationTest, AShowroomTruckLandsLightlyDampedAndSettlesFirmerAfterTheDelay) {
  Load(R"({"objects": [{"name": "Truck", "components": [{"Rigidbody": {}}, {"BoxCollider": {}},
           {"GarageVehicle": {"wheelColliders": [], "wheelMeshes": [], "settleDelay": 2}}]}]})");
  Rigidbody& body = *Obj("Truck").GetComponent<Rigidbody>();
  // The scene text gives an empty Rigidbody, so the mass and the lowered centre of mass are set by
  // the vehicle's own code.
  EXPECT_EQ(body.mass, 15000);
  EXPECT_FALSE(body.automaticCenterOfMass);
  EXPECT_EQ(body.centerOfMass, (Vec3{0, -0.5f, 0}));
  // The two times bracket the settleDelay of 2 seconds: at 1.9 the light landing damping still
  // holds, at 2.1 the firmer values have replaced it.
  RunUntilTime(1.9);
  EXPECT_FLOAT_EQ(body.drag, 0.05f);
  EXPECT_FLOAT_EQ(body.angularDrag, 0.05f);
  RunUntilTime(2.1);
  EXPECT_FLOAT_EQ(body.drag, 0.1f);
  EXPECT_FLOAT_EQ(body.angularDrag, 0.5f);
}

TEST_F(GaragePresentationTest, TheHueCyclesInTenSecondsAndTheColourEasesTowardsIt) {
  // Hue runs from 0 to 1 round the colour circle: 0 is red, here at half value, and a third of the
  // way round is pure green.
  EXPECT_EQ(MaterialColorScroller::HsvToRgb(0, 1, 0.5f), (Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(MaterialColorScroller::HsvToRgb(1.0f / 3, 1, 1), (Color{0, 1, 0, 1}));
  Load(R"({"objects": [{"name": "Light", "components": [{"MaterialColorScroller": {
           "targetMaterial": {"name": "ScrollerFixture", "shader": "Standard", "color": [0, 0, 0, 1]}}}]},
                       {"name": "Idle", "components": [{"MaterialColorScroller": {"targetMaterial": null}}]}]})");
  // Half of a ten-second cycle puts the hue at 0.5. The material starts black and eases towards
  // the target, so the colour is compared with a tolerance and not exactly.
  RunUntilTime(5.0);
  auto& s = *Obj("Light").GetComponent<MaterialColorScroller>();
  EXPECT_NEAR(s.hue, 0.5f, 0.01f);
  const Color c = Material::Named("ScrollerFixture")->color();
  EXPECT_NEAR(c.g, 0.5f, 0.05f);  // cyan at half value, followed closely
  EXPECT_NEAR(c.r, 0.0f, 0.05f);
  // At 10.2 seconds the hue has passed 1 and restarted, so it should be near 0.02; without the
  // wrap it would read about 1.02.
  RunUntilTime(10.2);
  EXPECT_LT(s.hue, 0.1f) << "wrapped after a full cycle";
  EXPECT_EQ(Obj("Idle").GetComponent<MaterialColorScroller>()->hue, 0) << "no material: nothing moves";
}

TEST_F(GaragePresentationTest, DraggingAcrossTheHandleTurnsTheCameraAboutThePivot) {
  // The screen matches the canvas's reference resolution, so canvas units equal pixels. The handle
  // then spans the full width and y from 0 to 360, which puts y = 100 on it and y = 600 above it.
  Pointer::SetScreenSize({1280, 720});
  Load(R"({"objects": [
    {"name": "Pivot", "transform": {"position": [2, 0, 0]}},
    {"name": "Camera", "transform": {"position": [2, 3, -10]}, "components": [{"Camera": {}}]},
    {"name": "Canvas", "components": [{"CanvasScaler": {"referenceResolution": [1280, 720]}}],
     "children": [{"name": "Handle", "components": [{"UIRect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [0, 0]}},
                                                   {"CameraRotate": {"cameraPivot": "Pivot", "mainCamera": "Camera"}}]}]}]})");
  Transform& cam = Obj("Camera").transform();
  Pointer::Press({600, 100});
  Pointer::Move({660, 100});  // 60 px at 5 degrees per pixel-second, one 1/60 s frame: 5 degrees
  Pointer::Release({660, 100});
  // Measured from the pivot, the camera starts at (0, 3, -10), a heading of 180 degrees. Five
  // degrees more is 185, which atan2 reports as -175. The height above the pivot must not change.
  const Vec3 offset = cam.position() - Vec3{2, 0, 0};
  EXPECT_NEAR(std::atan2(offset.x, offset.z) * 180 / 3.14159265f, -175.0f, 0.1f);
  EXPECT_NEAR(offset.y, 3, 1e-4);
  EXPECT_NEAR(AngleBetween(cam.rotation(), Quat::Euler(0, 5, 0)), 0, 0.1f) << "it turns to keep facing the same way round";
  const Vec3 before = cam.position();
  Pointer::Press({600, 600});  // above the handle
  Pointer::Move({700, 600});
  Pointer::Release({700, 600});
  // Compared exactly, because a press that starts off the handle must not move the camera at all.
  EXPECT_EQ(cam.position(), before);
}

class OrbitTest : public GaragePresentationTest {
 protected:
  // Screen and reference resolution have the same shape, so the area covers x from 0 to 640
  // pixels: drags from x = 100 start inside it and those from x = 1000 outside. With rotationSpeed
  // 0 the camera does not turn by itself, so a change of yaw comes from the drag.
  void SetUp() override {
    Pointer::SetScreenSize({1280, 720});
    // The drag area is the canvas's left half; the camera looks at the target from 10 m.
    Load(R"({"objects": [
      {"name": "Target", "transform": {"position": [0, 1, 0]}},
      {"name": "Camera", "transform": {"rotation": [10, 0, 0]},
       "components": [{"RG_RotateAround": {"target": "Target", "dragArea": "Canvas/Area", "rotationSpeed": 0}}]},
      {"name": "Canvas", "components": [{"CanvasScaler": {"referenceResolution": [1920, 1080], "screenMatchMode": "Expand"}}],
       "children": [{"name": "Area", "components": [{"UIRect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]}}]}]}]})");
  }
  RG_RotateAround& orbit() { return *Obj("Camera").GetComponent<RG_RotateAround>(); }
  // Presses at `from`, drags to `to` over a few frames and releases there.
  void Drag(Vec2 from, Vec2 to) {
    Pointer::Press(from);
    // A frame between the press and the first move lets the control notice the press before the
    // pointer travels.
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      // Moves in quarters of the way: from (100, 300) to (300, 200) each step is 50 pixels right
      // and 25 down.
      Pointer::Move(from + (to - from) * (i / 4.0f));
      Frames(1);
    }
    // No frame runs after the release, so a caller can still check the lingering drag flag.
    Pointer::Release(to);
  }
};

TEST_F(OrbitTest, ADragInsideTheAreaTurnsTheCameraAndStopsAMomentAfterRelease) {
  EXPECT_NEAR(Distance(Obj("Camera").transform().position(), {0, 1, 0}), 10, 1e-3);
  const float yaw = orbit().x;
  Drag({100, 300}, {300, 200});
  // 200 pixels across work out as 200 * 0.1 * 250 * 0.02 = 100 added to the yaw.
  EXPECT_NEAR(orbit().x, yaw + 200 * 0.1f * 250 * 0.02f, 0.5f);
  EXPECT_TRUE(RG_RotateAround::isDrag) << "lingers after the release";
  // Three frames are enough for the drag flag to clear; the yaw is sampled after that, so the
  // following 30 frames must leave it exactly as it is.
  Frames(3);
  EXPECT_FALSE(RG_RotateAround::isDrag);
  const float after = orbit().x;
  Frames(30);
  EXPECT_EQ(orbit().x, after) << "with rotationSpeed 0 the camera stands still between drags";
}

TEST_F(OrbitTest, ATapOrADragOutsideTheAreaLeavesTheCameraAlone) {
  const float yaw = orbit().x;
  Drag({1000, 300}, {1200, 200});  // outside: the right half
  EXPECT_FALSE(RG_RotateAround::isDrag);
  EXPECT_EQ(orbit().x, yaw);
  Drag({100, 300}, {300, 302});  // less than 5 px along y: ends at once
  EXPECT_FALSE(RG_RotateAround::isDrag);
}

// Both drags are 600 pixels tall, long enough to push the pitch against a limit, so the results
// are exactly 80 and -20 and not some value short of them.
TEST_F(OrbitTest, PitchStaysWithinItsLimits) {
  Drag({100, 700}, {140, 100});  // far down: pitch up
  EXPECT_FLOAT_EQ(orbit().y, 80);
  // Lets the first drag's lingering flag clear before the next press, so the second drag starts
  // afresh.
  Frames(5);
  Drag({100, 100}, {140, 700});
  EXPECT_FLOAT_EQ(orbit().y, -20);
}

TEST_F(GaragePresentationTest, TheProgressBarFillsAsTheTruckNearsAndGoesNegativeBehindTheStart) {
  Load(R"({"objects": [
    {"name": "Start"}, {"name": "End", "transform": {"position": [100, 0, 0]}},
    {"name": "Truck", "transform": {"position": [25, 0, 0]}},
    {"name": "Canvas", "children": [
      {"name": "Bar", "components": [{"UIRect": {"anchoredPosition": [0, 0], "size": [400, 20]}}, {"Slider": {}}]},
      {"name": "Icon", "components": [{"UIRect": {"anchoredPosition": [0, 30], "size": [40, 40]}}]}]},
    {"name": "Progress", "components": [{"ProgressBar": {"truck": "Truck", "truckImage": "Canvas/Icon",
       "startPoint": "Start", "destinationPoint": "End", "slider": "Canvas/Bar"}}]}]})");
  auto& slider = *Obj("Canvas/Bar").GetComponent<Slider>();
  auto& icon = *Obj("Canvas/Icon").GetComponent<UIRect>();
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  // The bar is 400 wide and centred on 0, so its left edge is at -200. A truck at 25 of 100 metres
  // gives 0.25 and puts the icon at -100; its own height of 30 is kept.
  EXPECT_FLOAT_EQ(icon.anchoredPosition.x, -200 + 0.25f * 400);
  EXPECT_FLOAT_EQ(icon.anchoredPosition.y, 30);
  Obj("Truck").transform().SetPosition({-50, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0) << "the slider keeps its minimum";
  // A truck at -50 gives a fraction of -0.5. The slider clamps that to 0 but the icon uses it
  // unclamped: -200 - 200 = -400.
  EXPECT_FLOAT_EQ(icon.anchoredPosition.x, -200 - 0.5f * 400) << "the icon sits left of the bar";
}

TEST_F(GaragePresentationTest, SliderMoveCoversItsSpeedInMetresPerSecondAndStopsAtTheEnd) {
  // The second pass loads the scene again on a clock that is already running, so the expected
  // times must be relative to startTime and not to zero.
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    RunUntilTime(runtime.time().time + 3);  // it starts later than the clock
    Load(R"({"objects": [{"name": "A"}, {"name": "B", "transform": {"position": [0, 0, 4]}},
             {"name": "Mover", "components": [{"SliderMove": {"startPoint": "A", "destinationPoint": "B",
              "movementSpeed": )" + std::to_string(speed) + "}}]}]}");
    const double start = Obj("Mover").GetComponent<SliderMove>()->startTime;
    // One second after the start the distance equals the speed in metres. The tolerance of 0.05
    // covers the part of a frame by which the clock can overshoot.
    RunUntilTime(start + 1.0);
    EXPECT_NEAR(Obj("Mover").transform().position().z, speed, 0.05f);
    // The path is 4 m long, so speed 1 needs 4 seconds and speed 2 needs 2. By 5 seconds both have
    // arrived and must stand exactly on the end point.
    RunUntilTime(start + 5.0);
    EXPECT_FLOAT_EQ(Obj("Mover").transform().position().z, 4);
  }
}

}  // namespace
}  // namespace truck
