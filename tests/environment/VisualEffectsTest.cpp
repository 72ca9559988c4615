// The small effects: the image effect's parameters and its pass-through, the two texture
// scrollers (shared against per-renderer), and the billboard.
#include "TestRuntime.h"
#include "environment/AnimatedUVs.h"
#include "environment/BillBoard.h"
#include "environment/SimpleImageEffect.h"
#include "environment/TextureOffsetScroller.h"
#include "platform/Rendering.h"

namespace truck::testing {
namespace {

class VisualEffectsTest : public RuntimeTest {};

TEST_F(VisualEffectsTest, TheImageEffectFeedsItsShaderAndAsksForDepth) {
  SimpleImageEffect* effect = nullptr;
  Camera* camera = nullptr;
  LoadBuilt("Fx", [&] {
    auto o = GameObject::Create("Cam");
    camera = &o->AddComponent<Camera>();
    // A flag is set before the effect is added, so the check below can tell whether depth was
    // added to the camera's mode or replaced it.
    camera->depthTextureMode = DepthTextureMode::MotionVectors;
    effect = &o->AddComponent<SimpleImageEffect>();
    effect->contrast = 1.3f;
  });
  EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::MotionVectors | DepthTextureMode::Depth);
  ASSERT_TRUE(effect->material);
  EXPECT_EQ(effect->material->shader->name, SimpleImageEffect::kShaderName);
  Texture source("src", 4, 4), destination("dst", 4, 4);
  effect->OnRenderImage(source, destination);
  EXPECT_FLOAT_EQ(effect->material->GetFloat("_Contrast"), 1.3f);
  // Only the contrast was set by the test, so 1.1 here and 0.5 for the depth fade are the effect's
  // own defaults.
  EXPECT_FLOAT_EQ(effect->material->GetFloat("_Vibrance"), 1.1f);
  EXPECT_FLOAT_EQ(effect->material->GetFloat("_DepthFade"), 0.5f);
  EXPECT_EQ(destination.contentVersion, 1u);
}

TEST_F(VisualEffectsTest, WithoutTheShaderInTheBuildTheImagePassesThrough) {
  // Looked up before it is unregistered, because its name and properties are needed to register it
  // again.
  auto builtIn = Shader::Find(SimpleImageEffect::kShaderName);
  Shader::Unregister(SimpleImageEffect::kShaderName);
  SimpleImageEffect* effect = nullptr;
  LoadBuilt("Fx", [&] { effect = &GameObject::Create("Cam")->AddComponent<SimpleImageEffect>(); });
  // The shader registry is shared with other tests, so the entry returns as soon as the scene is
  // up. The effect has looked for its shader by then and stays without one.
  Shader::Register(builtIn->name, builtIn->properties);
  EXPECT_FALSE(effect->shader);
  EXPECT_FALSE(effect->material);
  Texture source("src", 4, 4), destination("dst", 4, 4);
  effect->OnRenderImage(source, destination);
  // One write to the destination: without a material the image must still be passed on, or the
  // target would keep its old content.
  EXPECT_EQ(destination.contentVersion, 1u) << "copied unchanged";
}

TEST_F(VisualEffectsTest, TheSharedScrollerMovesEveryUserWhileAnimatedUVsMoveOneRenderer) {
  auto water = std::make_shared<Material>(nullptr, "Water");
  auto sky = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "NoTextures");
  MeshRenderer *a = nullptr, *b = nullptr;
  TextureOffsetScroller* bare = nullptr;
  LoadBuilt("Fx", [&] {
    auto scroller = GameObject::Create("Scroller");
    scroller->AddComponent<TextureOffsetScroller>().targetMaterial = water;
    bare = &GameObject::Create("Bare")->AddComponent<TextureOffsetScroller>();
    bare->targetMaterial = sky;
    auto ra = GameObject::Create("A");
    a = &ra->AddComponent<MeshRenderer>();
    a->sharedMaterials = {water};
    // A moves at 2 a second along x, clearly apart from the shared scroller's 0.9, so the two
    // motions cannot be mistaken for each other.
    ra->AddComponent<AnimatedUVs>().speedx = 2;
    auto rb = GameObject::Create("B");
    b = &rb->AddComponent<MeshRenderer>();
    b->sharedMaterials = {water};
  });
  // Taken after the load and before the first frame, so any write to the material by the running
  // scroller would raise it.
  const unsigned long long skyVersion = sky->version();
  RunUntilTime(1.0);
  // One second at the default speed gives 0.9 in all three texture slots. A uses the same material
  // at first, and its own 2 must not be added to this.
  EXPECT_NEAR(water->GetTextureOffset("_MainTex").x, 0.9f, 1e-3);
  EXPECT_NEAR(water->GetTextureOffset("_EmissionMap").x, 0.9f, 1e-3);
  EXPECT_NEAR(water->GetTextureOffset("_DetailAlbedoMap").x, 0.9f, 1e-3);
  EXPECT_EQ(b->sharedMaterial(), water) << "B keeps the shared material";
  // Stops the test if A still shares the material, since the offsets read next would then be those
  // of the shared one.
  ASSERT_NE(a->sharedMaterial(), water) << "A draws its own copy";
  EXPECT_NEAR(a->sharedMaterial()->GetTextureOffset("_MainTex").x, 2.0f, 1e-3);
  EXPECT_NEAR(a->sharedMaterial()->GetTextureOffset("_MainTex").y, 0.5f, 1e-3);
  EXPECT_EQ(sky->version(), skyVersion) << "a material without those textures is left untouched";
  EXPECT_NEAR(bare->currentOffset.x, 0.9f, 1e-3) << "while the offset still advances";
}

TEST_F(VisualEffectsTest, ABillboardTakesTheMainCamerasRotation) {
  Transform* sign = nullptr;
  Transform* cam = nullptr;
  LoadBuilt("Fx", [&] {
    auto c = GameObject::Create("Main");
    // The billboard is given no camera, so the tag is what marks this one as the main camera.
    c->SetTag("MainCamera");
    c->AddComponent<Camera>();
    cam = &c->transform();
    auto s = GameObject::Create("Sign");
    s->AddComponent<BillBoard>();
    sign = &s->transform();
  });
  // The camera turns after the scene is up, so a sign that took the rotation only on creation
  // would fail.
  cam->SetEulerAngles({10, 70, 0});
  runtime.Frame();
  const Quat want = cam->rotation(), got = sign->rotation();
  // A quaternion and its negative describe the same rotation, so the components are not compared
  // one by one. For unit quaternions the absolute dot product is 1 exactly when the rotations
  // agree.
  EXPECT_NEAR(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 1.0f, 1e-4);
}

}  // namespace
}  // namespace truck::testing
