/*
 * Exercises the rendering layer's visible state: materials and their per-renderer copies, shader
 * properties, cameras, scene render settings, reflection probes and OBJ meshes. JsonReader stands
 * in for the scene loader, so that JSON text reaches the ReadField overloads without a scene file.
 * Materials and clips defined that way land in registries by name, and later lines look them up
 * there. Tests on the fixture build a scene first and then query its components, while the mesh
 * test needs only a temporary file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestRuntime.h"
#include "platform/Audio.h"
#include "platform/Rendering.h"
#include "runtime/MeshFile.h"
#include "runtime/RenderState.h"

#include <fstream>

namespace truck {
namespace {

// Scene-data values from JSON text, enough to drive the field readers of this layer.
class JsonReader : public FieldReader {
 public:
  // Each reader owns a copy of its part of the JSON, so a child does not depend on its parent's
  // value.
  explicit JsonReader(nlohmann::json j) : j_(std::move(j)) {}
  bool IsNull() override { return j_.is_null(); }
  bool ReadBool() override { return Get<bool>(); }
  long long ReadInt() override { return Get<long long>(); }
  double ReadNumber() override { return Get<double>(); }
  std::string ReadString() override { return Get<std::string>(); }
  // There is no scene to search, so object and component references read as null whatever the JSON
  // holds.
  std::shared_ptr<GameObject> ReadObject() override { return nullptr; }
  std::shared_ptr<Component> ReadComponent(const char*, bool (*)(const Component&)) override {
    return nullptr;
  }
  std::size_t ArraySize() override {
    if (!j_.is_array()) throw FieldError("expected an array");
    Fill();
    return j_.size();
  }
  // Filling here as well lets a caller ask for an element without asking for the size first. An
  // index past the end throws from at().
  FieldReader& Element(std::size_t i) override {
    Fill();
    return *children_.at(i);
  }
  // Null means the member is absent, or that this value is not an object at all; neither throws.
  // Each call makes a new reader and keeps it in members_, so the pointer stays valid for as long
  // as this reader lives, even when the vector grows.
  FieldReader* Member(const char* name) override {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(name);
    if (it == j_.end()) return nullptr;
    members_.push_back(std::make_unique<JsonReader>(*it));
    return members_.back().get();
  }

 private:
  // Turns the library's type errors into FieldError, the exception that field readers and these
  // tests expect, with the offending JSON in the message. Numeric kinds still convert without an
  // error: 2.5 read as an integer gives 2.
  template <class T>
  T Get() {
    try {
      return j_.get<T>();
    } catch (const std::exception&) {
      throw FieldError("wrong type: " + j_.dump());
    }
  }
  // Builds the children once, so references handed out by Element stay valid over later calls. An
  // empty array simply finds nothing to add each time.
  void Fill() {
    if (children_.empty())
      for (auto& e : j_) children_.push_back(std::make_unique<JsonReader>(e));
  }
  nlohmann::json j_;
  std::vector<std::unique_ptr<JsonReader>> children_, members_;
};

// The type chosen by the caller selects the ReadField overload. The text must be well-formed JSON,
// since a parse failure throws the library's exception and not a FieldError.
template <class T>
T Read(const char* json) {
  JsonReader r(nlohmann::json::parse(json));
  T value{};
  ReadField(r, value);
  return value;
}

using RenderingTest = testing::RuntimeTest;

TEST_F(RenderingTest, ARenderersOwnMaterialLeavesTheSharedOneAndOtherRenderersAlone) {
  LoadBuilt("S", [] {
    auto road = Material::Named("Road");
    road->SetColor({0.5f, 0.5f, 0.5f, 1});
    for (const char* n : {"A", "B"}) GameObject::Create(n)->AddComponent<MeshRenderer>().sharedMaterials = {road};
  });
  auto& a = *runtime.Find("A")->GetComponent<MeshRenderer>();
  auto& b = *runtime.Find("B")->GetComponent<MeshRenderer>();
  // The first call to material() gives the renderer a private copy, and later calls return that
  // same copy, which is why the red is still there two lines down. Reading through
  // sharedMaterial() makes no copy.
  a.material().SetColor({1, 0, 0, 1});
  EXPECT_EQ(a.material().name, "Road (Instance)");
  EXPECT_EQ(a.material().color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(b.sharedMaterial(), Material::Named("Road"));
  // A shared change reaches every renderer still on the shared material.
  Material::Named("Road")->SetMainTextureOffset({0.9f, 0});
  EXPECT_EQ(b.sharedMaterial()->mainTextureOffset(), Vec2(0.9f, 0));
  EXPECT_EQ(a.material().mainTextureOffset(), Vec2(0, 0));

  // A property block overrides what is drawn without copying the material.
  MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 0, 1, 1});
  block.SetFloat("_Wetness", 0.8f);
  b.SetPropertyBlock(block);
  // Resolved(0) is what slot 0 is drawn with: the shared material with the block's values laid
  // over it, here blue in place of grey.
  EXPECT_EQ(b.Resolved(0).color(), (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(b.Resolved(0).GetFloat("_Wetness"), 0.8f);
  EXPECT_EQ(b.sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));

  // A new renderer has no material to copy, so asking for its own one throws.
  EXPECT_THROW(runtime.Find("A")->AddComponent<MeshRenderer>().material(), MissingReferenceError);
}

TEST_F(RenderingTest, HasPropertyFollowsTheShaderAndTheValuesGiven) {
  auto sky = std::make_shared<Material>(Shader::Find("Skybox/Blended"));
  EXPECT_TRUE(sky->HasProperty("_FrontTex_1"));
  EXPECT_TRUE(sky->HasProperty("_BlendMode"));
  EXPECT_FALSE(sky->HasProperty("_MainTex"));
  // The shader declares no properties, so whatever HasProperty finds below comes from values set
  // on the material. Setting a texture offset is enough, even with no texture assigned.
  Material plain(Shader::Register("Test/Plain", {}));
  EXPECT_FALSE(plain.HasProperty("_MainTex"));
  plain.SetTextureOffset("_MainTex", {1, 0});
  EXPECT_TRUE(plain.HasProperty("_MainTex"));
  EXPECT_EQ(Shader::Find("Custom/NoSuchShader"), nullptr);
  plain.SetInt("_BlendMode", 5);
  EXPECT_EQ(plain.GetInt("_BlendMode"), 5);
  plain.EnableKeyword("_EMISSION");
  EXPECT_TRUE(plain.IsKeywordEnabled("_EMISSION"));
  plain.DisableKeyword("_EMISSION");
  EXPECT_FALSE(plain.IsKeywordEnabled("_EMISSION"));
}

TEST_F(RenderingTest, SceneDataDefinesMaterialsMeshesAndClips) {
  LoadBuilt("S", [] {});
  // Three colour components are enough; alpha then becomes 1. Defining the material also registers
  // it under its name.
  auto m = Read<std::shared_ptr<Material>>(R"({"name": "Wet", "color": [1, 0, 0],
      "floats": [{"name": "_Wetness", "value": 0.25}],
      "textures": [{"name": "_DetailAlbedoMap", "value": "grain", "offset": [0.5, 0]}],
      "keywords": ["_EMISSION"]})");
  EXPECT_EQ(m, Material::Named("Wet"));
  EXPECT_EQ(m->color(), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(m->GetFloat("_Wetness"), 0.25f);
  EXPECT_EQ(m->GetTexture("_DetailAlbedoMap")->name, "grain");
  EXPECT_EQ(m->GetTextureOffset("_DetailAlbedoMap"), Vec2(0.5f, 0));
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(Read<std::shared_ptr<Material>>(R"("Wet")"), m) << "a name means the shared material";
  EXPECT_EQ(Read<std::shared_ptr<Material>>("null"), nullptr);

  // The terrain is centred, so x runs from -5 to 5, and heights are fractions of the 2 m vertical
  // size, listed along x first. Both rows go from 0 to 1: x = 0 gives 0.5 * 2 = 1 m, and the edge
  // at x = 5 gives the full 2 m.
  auto terrain = Read<MeshShape>(R"({"shape": "terrain", "size": [10, 2, 10],
      "resolution": [2, 2], "heights": [0, 1, 0, 1]})");
  EXPECT_FLOAT_EQ(terrain.HeightAt(0, 0), 1.0f);   // halfway across x: half of 2 m
  EXPECT_FLOAT_EQ(terrain.HeightAt(5, 0), 2.0f);
  EXPECT_EQ(Read<MeshShape>(R"("cylinder")").kind, MeshShapeKind::Cylinder);
  auto clip = Read<std::shared_ptr<AudioClip>>(R"({"name": "GoatSound", "length": 2.5})");
  EXPECT_EQ(AudioClip::Find("GoatSound"), clip);
  EXPECT_DOUBLE_EQ(clip->length(), 2.5);

  // Mistakes in the data name what is wrong.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {R"({"shape": "cone"})", "unknown mesh shape 'cone'"},
      {R"({"shape": "terrain", "resolution": [3, 3], "heights": [0, 1]})", "needs as many heights"},
      {R"({"shape": "box", "size": [1, -1, 1]})", "cannot be negative"},
      {R"({"shape": "file", "file": "../../etc/passwd"})", "relative to content/meshes"},
  };
  // Reaching the line after Read means that the mistake was accepted. The message has to name the
  // cause, such as two heights given for a 3 by 3 grid that needs nine.
  for (const auto& [json, message] : bad) {
    try {
      Read<MeshShape>(json);
      ADD_FAILURE() << json;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Read<std::shared_ptr<Material>>(R"({"name": "X", "shader": "Nope"})"), FieldError);
  // A bare clip name must refer to a clip that is already defined.
  EXPECT_THROW(Read<std::shared_ptr<AudioClip>>(R"("no-such-sound")"), FieldError);
}

TEST_F(RenderingTest, MainCameraAndRenderSettingsFollowTheScene) {
  // Registered before the first load so that the test can switch to it later.
  runtime.scenes().AddBuilt("Other", [] {});
  LoadBuilt("S", [] {
    auto cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>().depth = 1;
    GameObject::Create("Mirror")->AddComponent<Camera>().depth = -1;
    auto& settings = GameObject::Create("Lighting")->AddComponent<SceneRenderSettings>();
    settings.fog = true;
    settings.reflectionIntensity = 0.4f;
    settings.skybox = Material::Named("DaySky");
  });
  EXPECT_EQ(Camera::main(), runtime.Find("Main")->GetComponent<Camera>());
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  // Cameras are listed by rising depth, not by creation: Mirror at -1 comes before Main at 1
  // although it was made second.
  EXPECT_EQ(all[0]->gameObject().name(), "Mirror");
  EXPECT_TRUE(RenderSettings::Get().fog);
  EXPECT_FLOAT_EQ(RenderSettings::Get().reflectionIntensity, 0.4f);
  EXPECT_EQ(RenderSettings::Get().skybox, Material::Named("DaySky"));
  runtime.Find("Main")->SetActive(false);
  // Mirror is still active but lacks the MainCamera tag, so it does not take over.
  EXPECT_EQ(Camera::main(), nullptr);

  ASSERT_TRUE(runtime.LoadNow("Other"));
  EXPECT_FALSE(RenderSettings::Get().fog) << "a scene starts from the default settings";
  EXPECT_EQ(RenderSettings::Get().skybox, nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(RenderingTest, AProbeRenderIsInFlightUntilTheEndOfItsFrame) {
  LoadBuilt("S", [] { GameObject::Create("Probe")->AddComponent<ReflectionProbe>().resolution = 64; });
  auto& p = *runtime.Find("Probe")->GetComponent<ReflectionProbe>();
  int id = p.RenderProbe();
  // Render ids count up from 1 for this probe, and the second render below gets 2.
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(p.IsFinishedRendering(id));
  ASSERT_NE(p.texture(), nullptr);
  EXPECT_EQ(p.texture()->width, 64);
  runtime.Frame();
  EXPECT_TRUE(p.IsFinishedRendering(id));
  auto cube = Texture::CreateCubemap(64, TextureFormat::RGBAHalf, true);
  EXPECT_TRUE(Graphics::CopyTexture(*p.texture(), *cube));
  // contentVersion counts copies that went through: it is 1 here and stays 0 on the smaller
  // cubemap, whose copy is refused.
  EXPECT_EQ(cube->contentVersion, 1u);
  auto small = Texture::CreateCubemap(32, TextureFormat::RGBA32, true);
  EXPECT_FALSE(Graphics::CopyTexture(*p.texture(), *small)) << "sizes differ";
  EXPECT_EQ(small->contentVersion, 0u);
  EXPECT_EQ(p.RenderProbe(), 2);
}

TEST(MeshFile, ObjFacesBecomeTrianglesAndMistakesNameTheirLine) {
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  const auto file = std::filesystem::temp_directory_path() / ("truck-mesh-" + std::to_string(getpid()) + ".obj");
  auto load = [&](const std::string& text, MeshData& mesh, std::string& error) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(file) << text;
    return LoadObjMesh(file, mesh, error);
  };
  MeshData mesh;
  std::string error;
  ASSERT_TRUE(load("# a sign\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
                   "usemtl sign\nf 1/1/1 2/1/1 3/2/1 -1/2/-1\n", mesh, error)) << error;
  EXPECT_EQ(mesh.positions.size(), 4u);
  EXPECT_EQ(mesh.uvs.size(), 4u);
  EXPECT_EQ(mesh.normals.size(), 4u);
  // Corners 1, 2, 3 and -1 become indices 0, 1, 2 and 3, and the quad is split as a fan around its
  // first corner. Texture coordinates and normals are spread to one per vertex, which gives four
  // of each although the file lists only two and one.
  EXPECT_EQ(mesh.indices, (std::vector<unsigned>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(mesh.positions[3], Vec3(0, 1, 0)) << "negative indices count from the end";

  // Line numbers count from 1; 0 marks a fault of the file as a whole, such as having no faces. In
  // the first case index 5 is out of range because only two positions exist.
  for (auto [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"v 0 0 0\nv 1 0 0\nf 1 2 5\n", ":3: face index out of range in '5'"},
           {"v 0 0\n", ":1: expected three numbers"},
           {"v 0 0 0\nv 1 0 0\nf 1 2\n", ":3: a face needs at least three corners"},
           {"v 0 0 0\n", ":0: no faces"}}) {
    EXPECT_FALSE(load(text, mesh, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace truck
