// The sky blender: what it writes into the mixing material, its probe and the reflection it
// keeps up to date, one probe render at a time.
#include "TestRuntime.h"
#include "environment/SkyboxBlender.h"
#include "platform/Rendering.h"
#include "runtime/RenderState.h"
#include "runtime/Settings.h"

namespace truck::testing {
namespace {

using Mode = SkyboxBlender::BlendMode;
using Res = SkyboxBlender::ProbeResolution;

class SkyboxBlenderTest : public RuntimeTest {
 protected:
  // The settings are shared by the whole process, so the copy switch that one test turns off must
  // not reach the next.
  ~SkyboxBlenderTest() override { Settings::ClearAll(); }
  // tune adjusts the blender after the defaults are filled in and before it is attached, so its
  // values are there for the work done on creation. existingProbe puts an object with the probe's
  // name in the scene first.
  void Start(std::function<void(SkyboxBlender&)> tune = {}, bool existingProbe = false) {
    LoadBuilt("Sky", [&, tune] {
      if (existingProbe) {
        auto old = GameObject::Create(SkyboxBlender::kProbeObjectName);
        // A resolution of 7 is none of the sizes the blender gives, so a probe kept from before
        // would be recognised by it.
        old->AddComponent<ReflectionProbe>().resolution = 7;
      }
      // Each texture is named after its sky and face, such as a_UpTex or b_DownTex, so a check can
      // tell both a swapped sky and a swapped face.
      for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"}) {
        one->SetTexture(face, std::make_shared<Texture>(std::string("a") + face));
        two->SetTexture(face, std::make_shared<Texture>(std::string("b") + face));
      }
      auto o = GameObject::Create("Blender");
      auto b = std::make_shared<SkyboxBlender>();
      blender = b.get();
      b->skyBox1 = one;
      b->skyBox2 = two;
      b->blendedSkybox = mixed;
      if (tune) tune(*b);
      o->AddComponent(b);
    });
  }
  std::shared_ptr<Material> one = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "One");
  std::shared_ptr<Material> two = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Two");
  std::shared_ptr<Material> mixed = std::make_shared<Material>(Shader::Find("Skybox/Blended"), "Mixed");
  SkyboxBlender* blender = nullptr;
};

TEST_F(SkyboxBlenderTest, BlendModesAndProbeResolutionsMapToTheShadersNumbers) {
  // The enum's order is not the shader's: Smoothstep is 1 here and 5 there, which moves the modes
  // after it down by one. Values outside the enum, 6 and -1, fall back to 0.
  const std::pair<int, int> modes[] = {{0, 0}, {1, 5}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 0}, {-1, 0}};
  for (auto [mode, index] : modes)
    EXPECT_EQ(SkyboxBlender::GetBlendModeIndex(static_cast<Mode>(mode)), index) << "mode " << mode;
  // The sizes double with each step from 16, so 3 gives 16 * 8 = 128 and 7 gives 2048. Beyond
  // either end the answer is 128, also for 40, where continued doubling would overflow an int.
  const std::pair<int, int> sizes[] = {{0, 16}, {3, 128}, {5, 512}, {7, 2048}, {8, 128}, {-1, 128}, {40, 128}};
  for (auto [value, px] : sizes)
    EXPECT_EQ(SkyboxBlender::GetProbeResolution(static_cast<Res>(value)), px) << "value " << value;
}

TEST_F(SkyboxBlenderTest, OnCreationBindsBothSkiesWritesTheParametersAndMakesTheProbe) {
  Start([](SkyboxBlender& b) {
    b.blendMode = Mode::Smoothstep;
    b.blend = 0.25f;
    b.tint = {1, 0.5f, 0.5f, 1};
    b.reflectionResolution = static_cast<Res>(12);
  });
  // The first sky's faces go to the slots ending in _1 and the second's to those ending in _2.
  EXPECT_EQ(mixed->GetTexture("_UpTex_1")->name, "a_UpTex");
  EXPECT_EQ(mixed->GetTexture("_DownTex_2")->name, "b_DownTex");
  EXPECT_EQ(mixed->GetInt("_BlendMode"), 5);
  EXPECT_FLOAT_EQ(mixed->GetFloat("_Blend"), 0.25f);
  EXPECT_EQ(mixed->GetColor("_Tint"), (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_FLOAT_EQ(mixed->GetFloat("_Exposure"), 1);
  ASSERT_TRUE(blender->probeObject);
  EXPECT_EQ(blender->probeObject->parent(), &blender->gameObject());
  EXPECT_EQ(blender->probeObject->transform().position(), SkyboxBlender::kProbePosition);
  ReflectionProbe& probe = *blender->probeComponent;
  EXPECT_EQ(probe.resolution, 128) << "an unknown resolution gives 128 px";
  EXPECT_EQ(probe.cullingMask, 0);
  EXPECT_EQ(probe.refreshMode, ReflectionProbeRefreshMode::ViaScripting);
  EXPECT_EQ(probe.timeSlicingMode, ReflectionProbeTimeSlicingMode::NoTimeSlicing);
  const RenderSettingsState& rs = RenderSettings::Get();
  EXPECT_EQ(rs.defaultReflectionMode, DefaultReflectionMode::Custom);
  // The same object and not merely an equal one: later renders are copied into this cubemap, and
  // the scene's reflection follows without being assigned again.
  ASSERT_EQ(rs.customReflection, blender->blendedCubemap);
  EXPECT_EQ(blender->blendedCubemap->kind, TextureKind::Cubemap);
  EXPECT_EQ(blender->blendedCubemap->width, 128);
  EXPECT_EQ(blender->blendedCubemap->format, TextureFormat::RGBAHalf);
  // Creation has already started the first render, before any frame has run.
  EXPECT_EQ(blender->renderId, 1);

  // Every frame: the parameters again, and a new probe render once the last one is done.
  const int updates = RenderState::Current().environmentUpdates;
  blender->blend = 0.75f;
  for (int i = 0; i < 3; ++i) runtime.Frame();
  EXPECT_FLOAT_EQ(mixed->GetFloat("_Blend"), 0.75f);
  EXPECT_EQ(RenderState::Current().environmentUpdates, updates + 3);
  // Render 1 began on creation, so reaching 3 means that two were started in three frames: a new
  // one waits for the last to finish. Renders 1 and 2 have been copied by then, which gives the
  // content version of 2, and 3 is still under way.
  EXPECT_EQ(blender->renderId, 3);
  EXPECT_EQ(blender->blendedCubemap->contentVersion, 2u) << "each finished render copied into the cubemap";
}

TEST_F(SkyboxBlenderTest, AnExistingProbeObjectIsReusedWithANewProbe) {
  Start({}, /*existingProbe=*/true);
  GameObject* o = GameObject::Find(SkyboxBlender::kProbeObjectName);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(blender->probeObject.get(), o);
  // Exactly one probe is left on the object, so the old one was taken off before the new one was
  // added.
  EXPECT_EQ(o->GetComponents<ReflectionProbe>().size(), 1u);
  EXPECT_EQ(o->GetComponent<ReflectionProbe>()->resolution, 128);
}

TEST_F(SkyboxBlenderTest, WithoutTextureCopiesTheCubemapKeepsItsFirstContent) {
  // Switched off before the scene is built, because the blender starts its first render on
  // creation.
  Settings::Set("render.copy_texture", "0");
  Start();
  runtime.Frame();
  runtime.Frame();
  EXPECT_EQ(blender->renderId, -1) << "no probe render is started";
  EXPECT_EQ(blender->blendedCubemap->contentVersion, 0u);
  // The cubemap is still installed as the reflection, though no render ever fills it.
  EXPECT_EQ(RenderSettings::Get().customReflection, blender->blendedCubemap);
}

TEST_F(SkyboxBlenderTest, AProbeOfAnotherSizeIsNotCopied) {
  Start();
  // Set on the probe directly, so the cubemap stays at 128 px and the two sizes no longer agree.
  blender->probeComponent->resolution = 64;  // changed without a new probe
  // Render 1 (128 px) is copied and render 2 starts at 64 px; render 2 then does not fit.
  for (int i = 0; i < 3; ++i) runtime.Frame();
  // A render that does not fit is dropped without stopping the cycle: the next one starts all the
  // same.
  EXPECT_EQ(blender->renderId, 3);
  EXPECT_EQ(blender->blendedCubemap->contentVersion, 1u) << "only the 128 px render was copied";
}

}  // namespace
}  // namespace truck::testing
