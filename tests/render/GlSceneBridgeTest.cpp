// The scene's rendering data as the window draws it: which camera shows, materials with their
// per-renderer overrides, emission and texture offsets, objects switched off, the sky.
#include "GlTestContext.h"
#include "TestRuntime.h"
#include "platform/FullScreenPanel.h"
#include "platform/Rendering.h"
#include "render/GameView.h"

namespace truck::testing {
namespace {

// Builds small scenes in code, loads them into a runtime and checks a few pixels of what the view
// draws from them through its full set of bridges. A test registers a builder, calls LoadNow, then
// changes live objects and calls Draw again to see the effect. The pointers a builder fills in are
// usable only after LoadNow has succeeded. Most probes read the centre pixel, so the boxes stand
// straight ahead of a camera.
class GlSceneBridge : public GlTest {
 protected:
  GlSceneBridge() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) {
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
  }
  ~GlSceneBridge() override { Log::SetStderrLevel(LogLevel::Info); }

  static std::shared_ptr<Material> Coloured(Color c) {
    auto m = std::make_shared<Material>();
    m->SetColor(c);
    return m;
  }
  // The returned reference is used long after the local handle is gone, so it relies on the loaded
  // scene keeping the object alive.
  MeshRenderer& Box(const char* name, Vec3 at, std::shared_ptr<Material> m) {
    auto o = GameObject::Create(name);
    o->transform().SetPosition(at);
    auto& r = o->AddComponent<MeshRenderer>();
    r.mesh.size = {2, 2, 2};
    r.sharedMaterials = {std::move(m)};
    return r;
  }
  Camera& CameraAt(const char* name, Vec3 at, Quat rot, float depth) {
    auto o = GameObject::Create(name);
    o->transform().SetPositionAndRotation(at, rot);
    auto& c = o->AddComponent<Camera>();
    c.depth = depth;
    return c;
  }
  // Steps the runtime before rendering, so each call is a new frame and picks up what the test
  // changed since the last one.
  std::vector<unsigned char> Draw() {
    runtime.Frame();
    view.Render(&runtime, kWidth, kHeight, 0);
    return render::ReadPixels(kWidth, kHeight);
  }
  Rgb Centre(const std::vector<unsigned char>& px) { return PixelAt(px, kWidth, kWidth / 2, kHeight / 2); }

  Runtime runtime;
  render::GameView view{render::MakeBridges(), std::string(TRUCK_SOURCE_DIR) + "/content/textures"};
};

TEST_F(GlSceneBridge, TheTopCameraShowsLitMaterialsAndOverrides) {
  MeshRenderer* north = nullptr;
  Camera* high = nullptr;
  runtime.scenes().AddBuilt("s", [&] {
    auto sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({30, 45, 0});  // down and north-east: lights the south and west faces
    sun->AddComponent<Light>();
    north = &Box("North", {0, 0, 8}, Coloured({1, 0, 0, 1}));
    // The sun's direction is about (0.61, -0.5, 0.61), so the south face that Low sees and the
    // west face that High sees are lit equally. The colour at the centre then tells which camera
    // is showing.
    Box("East", {8, 0, 0}, Coloured({0, 0, 1, 1}));
    CameraAt("Low", {0, 0, 0}, Quat::Identity(), 0);
    high = &CameraAt("High", {0, 0, 0}, Quat::Euler(0, 90, 0), 1);  // looks east, draws last
  });
  ASSERT_TRUE(runtime.LoadNow("s"));
  auto px = Draw();
  EXPECT_GT(Centre(px).b, 120) << "the camera of the highest depth shows";
  EXPECT_LT(Centre(px).r, 40);
  high->SetEnabled(false);
  px = Draw();
  EXPECT_GT(Centre(px).r, 150) << "with it off, the other camera shows the red box";

  // A property block recolours one renderer without touching its shared material.
  MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 1, 0, 1});
  north->SetPropertyBlock(block);
  px = Draw();
  EXPECT_GT(Centre(px).g, 150);
  EXPECT_LT(Centre(px).r, 40);
  // The override must stay with the renderer: written into the material, it would recolour every
  // renderer sharing it.
  EXPECT_EQ(north->sharedMaterial()->color(), (Color{1, 0, 0, 1}));

  // Switched off in the hierarchy: not drawn; the sky shows instead.
  north->gameObject().SetActive(false);
  px = Draw();
  EXPECT_GT(Centre(px).b, 200) << "the sky's blue, not the box's green";
}

TEST_F(GlSceneBridge, EmissionShowsWithoutLightAndTheSkyComesFromTheSkyMaterial) {
  runtime.scenes().AddBuilt("s", [&] {
    auto glow = Coloured({0, 0, 0, 1});
    glow->SetColor("_EmissionColor", {1, 1, 0, 1});
    glow->EnableKeyword("_EMISSION");
    Box("Glow", {0, 0, 8}, glow);
    CameraAt("Cam", {0, 0, 0}, Quat::Euler(0, 0, 0), 0);
    auto settings = GameObject::Create("Settings");
    auto& rs = settings->AddComponent<SceneRenderSettings>();
    rs.skybox = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"));
    // Top and horizon get the same magenta, so the probe near the top edge does not depend on how
    // the gradient blends them.
    rs.skybox->SetColor("_TopColor", {1, 0, 1, 1});
    rs.skybox->SetColor("_HorizonColor", {1, 0, 1, 1});
    rs.ambientLight = {0, 0, 0, 1};
  });
  ASSERT_TRUE(runtime.LoadNow("s"));
  auto px = Draw();
  // The box is black, with no light and no ambient, so yellow at the centre can come only from
  // emission. Low blue there also rules out the magenta sky.
  Rgb c = Centre(px), top = PixelAt(px, kWidth, kWidth / 2, 2);
  EXPECT_GT(c.r, 220);
  EXPECT_GT(c.g, 220);
  EXPECT_LT(c.b, 40);
  EXPECT_GT(top.r, 220);
  EXPECT_LT(top.g, 40);
  EXPECT_GT(top.b, 220);
}

TEST_F(GlSceneBridge, NoCameraLeavesTheScreenBlack) {
  // The box is white, so a picture drawn from some default camera would show up whether it caught
  // the box or the sky.
  runtime.scenes().AddBuilt("s", [&] { Box("Box", {0, 0, 8}, Coloured({1, 1, 1, 1})); });
  ASSERT_TRUE(runtime.LoadNow("s"));
  auto px = Draw();
  Rgb c = Centre(px);
  EXPECT_LT(c.r + c.g + c.b, 10);
}

// Behind a panel over a still scene (pause, level end) the scene is drawn once and that picture
// shown until the panel goes; a level that ends with its camera off shows the last camera's view.
TEST_F(GlSceneBridge, BehindAStillPanelTheSceneIsDrawnOnceThenItsPictureShown) {
  MeshRenderer* box = nullptr;
  Camera* camera = nullptr;
  GameObject* panel = nullptr;
  runtime.scenes().AddBuilt("s", [&] {
    GameObject::Create("Sun")->AddComponent<Light>();
    box = &Box("Box", {0, 0, 8}, Coloured({1, 0, 0, 1}));
    camera = &CameraAt("Camera", {0, 0, 0}, Quat::Identity(), 0);
    auto p = GameObject::Create("Pause");
    p->AddComponent<FullScreenPanel>().stillScene = true;
    p->SetActive(false);
    panel = p.get();
  });
  ASSERT_TRUE(runtime.LoadNow("s"));
  MaterialPropertyBlock green;
  green.SetColor("_Color", {0, 1, 0, 1});
  // The panel goes up before anything has been drawn, so the first Draw must still render the
  // scene once to have a picture to keep.
  panel->SetActive(true);
  EXPECT_GT(Centre(Draw()).r, 100);
  box->SetPropertyBlock(green);
  for (int i = 0; i < 3; ++i) EXPECT_GT(Centre(Draw()).r, 100) << "the kept picture, not the scene of now";
  panel->SetActive(false);
  Rgb live = Centre(Draw());
  EXPECT_GT(live.g, 100) << "the panel gone, the scene is drawn again";
  EXPECT_LT(live.r, 40);

  // The camera goes off and the panel on with no Draw between them, so the last picture with a
  // camera is the green live one. Green at the centre shows that this view is used, neither black
  // nor the red picture kept for the first pause.
  camera->SetEnabled(false);
  panel->SetActive(true);
  const Rgb under = Centre(Draw());
  EXPECT_GT(under.g, 100) << "the level's last view stands behind the panel, not black";
}

}  // namespace
}  // namespace truck::testing
