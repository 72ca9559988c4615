// The weather as it shows: each weather's sky, a wet road against a dry one, the shadow under a
// truck, the pool of a spot light, falling rain, the image effect and a sky face that cannot be
// read. Scenes go through the scene bridge as the window draws them.
#include <stb_image_write.h>

#include <filesystem>

#include "GlTestContext.h"
#include "SceneText.h"
#include "TestRuntime.h"
#include "environment/SimpleImageEffect.h"
#include "environment/WeatherManager.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "render/GameView.h"

namespace truck::testing {
namespace {

// Builds small scenes in code, draws them and compares a few pixels, by brightness or by colour
// channel. A test hands Load a builder, keeps pointers to the components it wants to change, and
// calls Draw, which runs one frame, renders it and reads the picture back. Several tests draw
// twice with one thing changed and compare the two pictures, so they do not hang on exact shades.
// Sky writes its faces as files into the fixture's temporary directory, which stays until the
// fixture is destroyed.
constexpr const char* kFaces[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};

class GlWeatherRender : public GlTest {
 protected:
  GlWeatherRender() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) {
    // Emptied so that the message counts in the sky face test start from nothing.
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
    std::filesystem::create_directories(dir);
  }
  ~GlWeatherRender() override {
    Log::SetStderrLevel(LogLevel::Info);
    // With an error code, a failed delete is ignored instead of throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A six-sided sky of plain faces written as PNG files; the up face brighter.
  std::shared_ptr<Material> Sky(const std::string& name, Color c) {
    auto m = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), name);
    for (int f = 0; f < 6; ++f) {
      // Index 4 is _UpTex in kFaces, so changing the order of that table moves the bright face.
      const float k = f == 4 ? 1.0f : 0.8f;
      std::vector<unsigned char> px(8 * 8 * 4);
      for (std::size_t i = 0; i < px.size(); i += 4) {
        // The cast cuts off the fraction: a red of 0.8 on a side face gives 255 * 0.8 * 0.8 =
        // 163.2, stored as 163. Components have to lie between 0 and 1, or the result does not fit
        // a byte.
        px[i] = static_cast<unsigned char>(255 * c.r * k);
        px[i + 1] = static_cast<unsigned char>(255 * c.g * k);
        px[i + 2] = static_cast<unsigned char>(255 * c.b * k);
        px[i + 3] = 255;
      }
      const std::string face = name + kFaces[f];
      const std::string path = dir + "/" + face + ".png";
      stbi_write_png(path.c_str(), 8, 8, 4, px.data(), 8 * 4);
      auto t = std::make_shared<Texture>(face, 8, 8);
      // The texture gets the path of the PNG, not the pixels, so the face is written before it is
      // handed on.
      t->file = path;
      m->SetTexture(kFaces[f], t);
    }
    return m;
  }
  static std::shared_ptr<Material> Coloured(Color c, const char* name = "") {
    auto m = std::make_shared<Material>(nullptr, name);
    m->SetColor(c);
    return m;
  }
  // The reference returned outlives the local pointer o, so callers use it only while the loaded
  // scene keeps the object.
  MeshRenderer& Piece(const char* name, Vec3 at, Vec3 size, std::shared_ptr<Material> m, GameObject* parent = nullptr,
                      MeshShapeKind kind = MeshShapeKind::Box) {
    auto o = GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    auto& r = o->AddComponent<MeshRenderer>();
    r.mesh.kind = kind;
    r.mesh.size = size;
    r.sharedMaterials = {std::move(m)};
    return r;
  }
  Light& Sun(Vec3 euler, float intensity = 1) {
    auto o = GameObject::Create("Sun");
    o->transform().SetEulerAngles(euler);
    auto& l = o->AddComponent<Light>();
    l.intensity = intensity;
    return l;
  }
  Camera& CameraAt(Vec3 at, Vec3 euler) {
    auto o = GameObject::Create("Camera");
    o->transform().SetPositionAndRotation(at, Quat::Euler(euler));
    o->SetTag("MainCamera");
    return o->AddComponent<Camera>();
  }
  // Builders capture the test's locals by reference and fill them in, so pointers such as weather
  // or lamp are read only after Load has returned.
  void Load(std::function<void()> build) {
    runtime.scenes().AddBuilt("s", std::move(build));
    ASSERT_TRUE(runtime.LoadNow("s"));
  }
  // The frame comes first so that components can act on what the test has just changed before the
  // picture is taken. Each call therefore also moves the scene on by one frame. The pixels come
  // back as four bytes each.
  std::vector<unsigned char> Draw() {
    runtime.Frame();
    view->Render(&runtime, kWidth, kHeight, 0);
    return render::ReadPixels(kWidth, kHeight);
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame();
  }
  // The weights add up to 1000, so the result stays within 0 to 255. A red side face of (163, 20,
  // 20) gives 62757 / 1000 = 62.
  static int Luma(Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

  // Declared before view, whose initialiser reads it. The process id keeps test processes that run
  // side by side out of each other's files.
  std::string dir = (std::filesystem::temp_directory_path() / ("truck-weather-" + std::to_string(::getpid()))).string();
  Runtime runtime;
  std::unique_ptr<render::GameView> view = std::make_unique<render::GameView>(render::MakeBridges(), dir);
};

TEST_F(GlWeatherRender, EachWeatherShowsItsOwnSkyAndLight) {
  WeatherManager* weather = nullptr;
  Load([&] {
    CameraAt({0, 1, 0}, {-10, 0, 0});  // looking a little up: sky above, a grey box below
    Piece("Box", {0, 0, 6}, {6, 1, 1}, Coloured({0.6f, 0.6f, 0.6f, 1}));
    auto& sun = Sun({50, 0, 0});  // from behind the camera onto the box's face
    auto settings = GameObject::Create("Settings");
    settings->AddComponent<SceneRenderSettings>().ambientMode = AmbientMode::Skybox;
    auto& w = GameObject::Create("Weather")->AddComponent<WeatherManager>();
    // The light is known here only by reference, and shared_from_this gives a pointer to a base
    // type, hence the cast back to Light.
    w.directionalLight = Ref<Light>(std::static_pointer_cast<Light>(sun.shared_from_this()));
    w.daySkybox = Sky("day", {0.3f, 0.55f, 0.95f, 1});
    w.rainSkybox = Sky("rain", {0.45f, 0.47f, 0.5f, 1});
    w.eveningSkybox = Sky("evening", {0.95f, 0.5f, 0.3f, 1});
    weather = &w;
  });
  Rgb sky[3], box[3];
  for (int k = 0; k < 3; ++k) {
    // The index is used as the weather type, and the checks below rely on 0 being day, 1 rain and
    // 2 evening.
    weather->SetWeather(static_cast<WeatherManager::WeatherType>(k));
    auto px = Draw();
    // Three rows from the top there is only sky, while row 73 falls on the box below it.
    sky[k] = PixelAt(px, kWidth, kWidth / 2, 3);
    box[k] = PixelAt(px, kWidth, kWidth / 2, 73);
  }
  // On a side face the day sky has red 61 and blue 193, a gap of 132, so the margin of 80 leaves
  // room for shading.
  EXPECT_GT(sky[0].b, sky[0].r + 80) << "a blue day";
  EXPECT_LT(std::abs(sky[1].r - sky[1].b), 30) << "a grey rain sky";
  EXPECT_GT(sky[2].r, sky[2].b + 80) << "an orange evening";
  EXPECT_GT(Luma(box[0]), Luma(box[1]) + 15) << "rain dims the light";
  EXPECT_GT(box[2].r, box[2].b + 20) << "the evening light is warm";
}

TEST_F(GlWeatherRender, TheBlendedSkyMixesItsTwoSkiesByItsMode) {
  std::shared_ptr<Material> mixed;
  Load([&] {
    CameraAt({0, 0, 0}, {0, 0, 0});
    auto red = Sky("red", {0.8f, 0.1f, 0.1f, 1}), blue = Sky("blue", {0.1f, 0.1f, 0.8f, 1});
    mixed = std::make_shared<Material>(Shader::Find("Skybox/Blended"), "Mixed");
    for (const char* f : kFaces) {
      // The blended sky takes two textures per face, told apart by the suffix: _1 is the red sky,
      // _2 the blue one.
      mixed->SetTexture(std::string(f) + "_1", red->GetTexture(f));
      mixed->SetTexture(std::string(f) + "_2", blue->GetTexture(f));
    }
    GameObject::Create("Settings")->AddComponent<SceneRenderSettings>().skybox = mixed;
  });
  struct Case {
    float blend;
    int mode;
    int r, b;  // expected centre pixel, within 25
  } cases[] = {{0, 0, 163, 20}, {1, 0, 20, 163}, {0.5f, 0, 92, 92}, {1, 2, 184, 184}, {1, 4, 13, 13}};
  for (const Case& c : cases) {
    // The scene keeps the same material throughout, so a change made here has to show in the next
    // frame without a reload.
    mixed->SetFloat("_Blend", c.blend);
    mixed->SetInt("_BlendMode", c.mode);
    const Rgb px = PixelAt(Draw(), kWidth, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(px.r, c.r, 25) << "blend " << c.blend << " mode " << c.mode;
    EXPECT_NEAR(px.b, c.b, 25) << "blend " << c.blend << " mode " << c.mode;
  }
}

TEST_F(GlWeatherRender, AWetRoadIsDarkerThanADryOne) {
  WeatherManager* weather = nullptr;
  Load([&] {
    CameraAt({0, 6, -4}, {50, 0, 0});
    auto asphalt = Coloured({0.5f, 0.5f, 0.52f, 1}, "Asphalt");
    Piece("Wet", {-2, 0, 4}, {3, 0.2f, 8}, asphalt);
    Piece("Dry", {2, 0, 4}, {3, 0.2f, 8}, Coloured({0.5f, 0.5f, 0.52f, 1}, "Other"));
    auto& sun = Sun({60, 30, 0});
    auto& w = GameObject::Create("Weather")->AddComponent<WeatherManager>();
    w.directionalLight = Ref<Light>(std::static_pointer_cast<Light>(sun.shared_from_this()));
    // This is the very material the left slab wears. The right slab has the same colour in a
    // material of its own, so only the left one may change.
    w.wetRoadMaterial = asphalt;
    weather = &w;
  });
  auto px = Draw();
  const int wetDay = Luma(PixelAt(px, kWidth, kWidth / 2 - 25, kHeight / 2));
  const int dryDay = Luma(PixelAt(px, kWidth, kWidth / 2 + 25, kHeight / 2));
  // Rules out a difference that comes from the light or the camera angle before the rain is
  // judged.
  EXPECT_NEAR(wetDay, dryDay, 6) << "by day both are dry";
  weather->SetRainweather();
  px = Draw();
  const int wet = Luma(PixelAt(px, kWidth, kWidth / 2 - 25, kHeight / 2));
  const int dry = Luma(PixelAt(px, kWidth, kWidth / 2 + 25, kHeight / 2));
  // Both slabs are read from one picture, so dimmer rain light falls on both and cannot pass the
  // check by itself.
  EXPECT_LT(wet, dry - 15) << "under the same rain light";
}

TEST_F(GlWeatherRender, AShadowDarkensTheGroundUnderATruck) {
  MeshRenderer* body = nullptr;
  Load([&] {
    CameraAt({0, 20, 0}, {90, 0, 0});  // straight down: +x to the right of the picture
    Piece("Ground", {0, 0, 0}, {60, 1, 60}, Coloured({0.6f, 0.6f, 0.6f, 1}), nullptr, MeshShapeKind::Plane);
    Sun({45, 90, 0});  // light travelling down and towards +x
    auto truck = GameObject::Create("Truck");
    // Kinematic, so gravity does not move the truck during the frames that Draw runs.
    truck->AddComponent<Rigidbody>().isKinematic = true;
    body = &Piece("Body", {0, 1.3f, 0}, {2, 1.6f, 2}, Coloured({0.8f, 0.2f, 0.1f, 1}), truck.get());
    Piece("Wheel", {0, 0.25f, 0}, {1.6f, 0.5f, 1.6f}, Coloured({0.1f, 0.1f, 0.1f, 1}), truck.get());
  });
  auto px = Draw();
  // From 20 m up a metre of ground is about 4 px, so 8 px is 2 m. The body reaches to x = 1 and
  // its top is at 2.1 m; light falling at 45 degrees carries its shadow to about x = 3.1, so this
  // point is shaded and the one opposite is not.
  const int shaded = Luma(PixelAt(px, kWidth, kWidth / 2 + 8, kHeight / 2));
  const int lit = Luma(PixelAt(px, kWidth, kWidth / 2 - 8, kHeight / 2));
  EXPECT_LT(shaded, lit - 25) << "the ground beside the truck, away from the sun";
  // Walks from the body up to the truck and over its children. The renderer is used unchecked, so
  // each child of the truck needs one.
  for (const auto& part : body->gameObject().parent()->children()) part->GetComponent<MeshRenderer>()->castShadows = false;
  px = Draw();
  EXPECT_NEAR(Luma(PixelAt(px, kWidth, kWidth / 2 + 8, kHeight / 2)), lit, 4) << "no caster, no shadow";
}

TEST_F(GlWeatherRender, ASpotLightLightsItsPoolOnTheGroundAndASmallItemInTheEvening) {
  Light* lamp = nullptr;
  Light* sun = nullptr;
  Load([&] {
    CameraAt({0, 15, 0}, {90, 0, 0});
    Piece("Crate", {3, 0.5f, 0}, {1, 1, 1}, Coloured({0.6f, 0.6f, 0.6f, 1}));  // in the beam
    Piece("Other", {-3, 0.5f, 0}, {1, 1, 1}, Coloured({0.6f, 0.6f, 0.6f, 1}));
    auto& ground = Piece("Ground", {0, 0, 0}, {60, 1, 60}, Coloured({0.6f, 0.6f, 0.6f, 1}), nullptr, MeshShapeKind::Plane);
    auto& solid = ground.gameObject().AddComponent<BoxCollider>();  // the lamp's beam meets it
    solid.size = {60, 0.2f, 60};
    // The collider is 0.2 thick and centred 0.1 down, so its top lies level with the drawn plane
    // at y = 0.
    solid.center = {0, -0.1f, 0};
    // A sun this weak stands for the evening; the last step of the test raises it to full
    // strength.
    sun = &Sun({30, 0, 0}, 0.15f);
    auto o = GameObject::Create("StreetLight");
    o->transform().SetPositionAndRotation({3, 5, 0}, Quat::Euler(90, 0, 0));
    lamp = &o->AddComponent<Light>();
    lamp->type = LightType::Spot;
    lamp->range = 12;
    lamp->spotAngle = 60;
    lamp->intensity = 2;
    lamp->color = {1, 0.85f, 0.6f, 1};
  });
  auto px = Draw();
  // The lamp stands over x = 3 m, 16 px right of the middle; its pool is about 3 m across.
  const int under = Luma(PixelAt(px, kWidth, kWidth / 2 + 12, kHeight / 2));
  // At about 5.3 px a metre, 12 px is 2.25 m, on the ground just short of the crate's edge at 2.5
  // m. The point 30 px lower is over 5 m from the lamp's axis.
  const int away = Luma(PixelAt(px, kWidth, kWidth / 2 + 16, kHeight / 2 + 30));
  EXPECT_GT(under, away + 40) << "the pool on the ground";
  EXPECT_GT(Luma(PixelAt(px, kWidth, kWidth / 2 + 17, kHeight / 2)), Luma(PixelAt(px, kWidth, kWidth / 2 - 17, kHeight / 2)) + 40)
      << "the crate in the beam";
  lamp->SetEnabled(false);
  px = Draw();
  EXPECT_NEAR(Luma(PixelAt(px, kWidth, kWidth / 2 + 12, kHeight / 2)), away, 6);
  // Switched on again so that the last check shows daylight drowning the lamp, not a lamp that is
  // off.
  lamp->SetEnabled(true);
  sun->intensity = 1;  // by full daylight the lamp does not show
  px = Draw();
  EXPECT_NEAR(Luma(PixelAt(px, kWidth, kWidth / 2 + 12, kHeight / 2)), Luma(PixelAt(px, kWidth, kWidth / 2 + 16, kHeight / 2 + 30)), 6);
}

TEST_F(GlWeatherRender, RainFallsAsStreaksThatMove) {
  GameObject* rain = nullptr;
  Load([&] {
    CameraAt({0, 2, 0}, {0, 0, 0});
    Sun({50, 0, 0});
    auto settings = GameObject::Create("Settings");
    auto& rs = settings->AddComponent<SceneRenderSettings>();
    rs.skybox = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"));
    // Top and horizon share one colour, so the background is flat and a changed pixel means a
    // streak.
    rs.skybox->SetColor("_TopColor", {0.1f, 0.1f, 0.15f, 1});
    rs.skybox->SetColor("_HorizonColor", {0.1f, 0.1f, 0.15f, 1});
    auto o = GameObject::Create("Rain");
    o->transform().SetPosition({0, 12, 0});
    o->transform().SetLocalScale({20, 14, 20});
    auto& p = o->AddComponent<ParticleSystem>();
    p.emissionRate = 3000;
    p.startLifetime = 1;
    rain = o.get();
  });
  rain->SetActive(false);
  const auto dry = Draw();
  rain->SetActive(true);
  // Drops live for one second, so after 70 frames of 1/60 s the first ones have gone and the fall
  // is steady.
  RunFrames(70);  // a second of emission
  const auto a = Draw();
  RunFrames(6);
  const auto b = Draw();
  auto differing = [](const std::vector<unsigned char>& x, const std::vector<unsigned char>& y) {
    int n = 0;
    // The comparison adds one for each pixel whose red and blue together differ by more than 30.
    // Bytes widen to int before the subtraction, so it cannot wrap.
    for (std::size_t i = 0; i < x.size(); i += 4) n += std::abs(x[i] - y[i]) + std::abs(x[i + 2] - y[i + 2]) > 30;
    return n;
  };
  EXPECT_GT(differing(dry, a), 100) << "streaks over the dark sky";
  EXPECT_GT(differing(a, b), 100) << "and they fall";
}

TEST_F(GlWeatherRender, TheImageEffectDarkensTheCornersAndBrightens) {
  SimpleImageEffect* effect = nullptr;
  Load([&] {
    auto& cam = CameraAt({0, 0, 0}, {0, 0, 0});
    auto settings = GameObject::Create("Settings");
    auto& rs = settings->AddComponent<SceneRenderSettings>();
    rs.skybox = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"));
    rs.skybox->SetColor("_TopColor", {0.5f, 0.5f, 0.5f, 1});
    rs.skybox->SetColor("_HorizonColor", {0.5f, 0.5f, 0.5f, 1});
    effect = &cam.gameObject().AddComponent<SimpleImageEffect>();
    // Without the fade by depth, only brightness and the dark edges are left to change the flat
    // grey.
    effect->depthFade = 0;
    effect->edgeDarkness = 0.8f;
  });
  effect->SetEnabled(false);
  auto plain = Draw();
  effect->SetEnabled(true);
  auto px = Draw();
  // The grey of 0.5 is about 127, and 1.1 times that is about 140, well over the margin of 5.
  EXPECT_GT(Luma(PixelAt(px, kWidth, kWidth / 2, kHeight / 2)), Luma(PixelAt(plain, kWidth, kWidth / 2, kHeight / 2)) + 5)
      << "brightness 1.1";
  EXPECT_LT(Luma(PixelAt(px, kWidth, 1, 1)), Luma(PixelAt(plain, kWidth, 1, 1)) - 30) << "a darkened corner";
}

TEST_F(GlWeatherRender, AnUnreadableSkyFaceIsAPlaceholderReportedOnce) {
  const std::string broken = dir + "/broken.png";
  { std::FILE* f = std::fopen(broken.c_str(), "wb"); std::fputs("not a png", f); std::fclose(f); }
  // Two faces name the same missing texture, yet the count below expects a single message.
  AddSceneText(runtime, "s", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"Camera": {}}]},
    {"name": "Settings", "components": [{"SceneRenderSettings": {"skybox":
      {"name": "Missing Sky", "shader": "Skybox/6 Sided", "textures": [
        {"name": "_FrontTex", "value": "no_such_sky_face"}, {"name": "_UpTex", "value": "no_such_sky_face"}]}}}]}]})");
  ASSERT_TRUE(runtime.LoadNow("s"));
  auto sky = RenderSettings::Get().skybox;
  auto unreadable = std::make_shared<Texture>("broken", 4, 4);
  unreadable->file = broken;
  // Set after loading, so this file is first met when the sky is drawn.
  sky->SetTexture("_BackTex", unreadable);
  // Drawn three times, because a report repeated with each frame would show only from the second
  // one on.
  for (int i = 0; i < 3; ++i) {
    const Rgb c = PixelAt(Draw(), kWidth, kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r + c.g + c.b, 200) << "a placeholder, not black";
  }
  EXPECT_EQ(Log::Count("no_such_sky_face"), 1u) << "reported once, when the scene loaded";
  EXPECT_EQ(Log::Count("'broken'"), 1u) << "reported once, when it was first drawn";
}

}  // namespace
}  // namespace truck::testing
