#include <gtest/gtest.h>

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneText.h"
#include "TestRuntime.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "runtime/ModelCache.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

namespace fs = std::filesystem;

// A small glTF file built in the test: a body with a textured triangle and two wheels below it.
struct GlbBuilder {
  tinygltf::Model m;
  std::vector<unsigned char>& bin() { return m.buffers[0].data; }

  GlbBuilder() {
    m.asset.version = "2.0";
    m.buffers.emplace_back();
    m.scenes.emplace_back();
    m.defaultScene = 0;
  }
  int View(const void* data, std::size_t bytes) {
    while (bin().size() % 4) bin().push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = bin().size();
    v.byteLength = bytes;
    bin().insert(bin().end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + bytes);
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size() - 1);
  }
  int Accessor(const std::vector<float>& v, int type) {
    tinygltf::Accessor a;
    a.bufferView = View(v.data(), v.size() * 4);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    a.count = v.size() / static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
    if (type == TINYGLTF_TYPE_VEC3) {
      a.minValues = {-10, -10, -10};
      a.maxValues = {10, 10, 10};
    }
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  }
  int Indices(const std::vector<std::uint16_t>& idx) {
    tinygltf::Accessor a;
    a.bufferView = View(idx.data(), idx.size() * 2);
    a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    a.type = TINYGLTF_TYPE_SCALAR;
    a.count = idx.size();
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  }
  // `triangles` copies of one triangle (0,0,0) (1,0,0) (0,1,0), normals +z.
  int Mesh(const std::string& name, int material, int triangles = 1, bool normals = true) {
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    for (int t = 0; t < triangles; ++t) {
      pos.insert(pos.end(), {0, 0, 0, 1, 0, 0, 0, 1, 0});
      nrm.insert(nrm.end(), {0, 0, 1, 0, 0, 1, 0, 0, 1});
      uv.insert(uv.end(), {0, 0, 1, 0, 0, 1});
      for (int k = 0; k < 3; ++k) idx.push_back(static_cast<std::uint16_t>(t * 3 + k));
    }
    tinygltf::Primitive p;
    p.attributes["POSITION"] = Accessor(pos, TINYGLTF_TYPE_VEC3);
    if (normals) p.attributes["NORMAL"] = Accessor(nrm, TINYGLTF_TYPE_VEC3);
    p.attributes["TEXCOORD_0"] = Accessor(uv, TINYGLTF_TYPE_VEC2);
    p.indices = Indices(idx);
    p.material = material;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = name;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    return static_cast<int>(m.meshes.size() - 1);
  }
  int Node(const std::string& name, int mesh, std::vector<double> translation = {}, int parent = -1) {
    tinygltf::Node n;
    n.name = name;
    n.mesh = mesh;
    n.translation = std::move(translation);
    m.nodes.push_back(n);
    const int i = static_cast<int>(m.nodes.size() - 1);
    if (parent < 0) m.scenes[0].nodes.push_back(i);
    else m.nodes[static_cast<std::size_t>(parent)].children.push_back(i);
    return i;
  }
  // A 2x2 picture, embedded in the file as PNG.
  int Material(const std::string& name, std::vector<double> color, bool textured) {
    tinygltf::Material mat;
    mat.name = name;
    mat.pbrMetallicRoughness.baseColorFactor = std::move(color);
    mat.pbrMetallicRoughness.roughnessFactor = 0.25;
    if (textured) {
      tinygltf::Image img;
      img.name = "paint";
      img.width = img.height = 2;
      img.component = 4;
      img.bits = 8;
      img.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
      img.mimeType = "image/png";
      img.image = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 250, 250, 250, 255};
      m.images.push_back(img);
      tinygltf::Texture t;
      t.source = static_cast<int>(m.images.size() - 1);
      m.textures.push_back(t);
      mat.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(m.textures.size() - 1);
    }
    m.materials.push_back(mat);
    return static_cast<int>(m.materials.size() - 1);
  }
  void Write(const fs::path& file) {
    m.buffers[0].data.resize((m.buffers[0].data.size() + 3) / 4 * 4);
    tinygltf::TinyGLTF writer;
    std::ofstream out(file, std::ios::binary);
    ASSERT_TRUE(writer.WriteGltfSceneToStream(&m, out, false, true));
  }
};

// The little truck: Body (textured triangle) with WheelFL at glTF x = +1 (the model's left) and
// WheelFR at x = -1, each a plain triangle.
void WriteTruck(const fs::path& file) {
  GlbBuilder b;
  const int paint = b.Material("Paint", {0.5, 0.5, 1, 1}, true);
  const int rubber = b.Material("Rubber", {0.1, 0.1, 0.1, 1}, false);
  const int body = b.Node("Body", b.Mesh("Body", paint), {0, 1, 0});
  b.Node("WheelFL", b.Mesh("Wheel", rubber), {1, -0.5, 2}, body);
  b.Node("WheelFR", 1, {-1, -0.5, 2}, body);
  b.Write(file);
}

class ModelLoadTest : public testing::RuntimeTest {
 protected:
  ModelLoadTest() {
    dir_ = fs::temp_directory_path() / ("truck-models-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "models");
    before_ = ContentDir();
    SetContentDir(dir_);
  }
  ~ModelLoadTest() override {
    SetContentDir(before_);
    fs::remove_all(dir_);
  }
  fs::path Model(const std::string& name) const { return dir_ / "models" / (name + ".glb"); }

  fs::path dir_, before_;
};

TEST_F(ModelLoadTest, ReadsNodesMeshesMaterialsAndPicturesIntoTheScenesAxes) {
  WriteTruck(Model("truck_test"));
  std::string error;
  auto model = LoadModel("truck_test", error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->nodes.size(), 3u);
  EXPECT_EQ(model->roots, std::vector<int>{0});
  const int left = model->FindNode("Body/WheelFL");
  ASSERT_GE(left, 0);
  // glTF's +x is the model's left: in the scenes' axes the left wheel is at -x.
  EXPECT_EQ(model->nodes[static_cast<std::size_t>(left)].position, Vec3(-1, -0.5f, 2));
  EXPECT_EQ(model->FindNode("Body/WheelRL"), -1);
  EXPECT_EQ(model->triangles, 2);

  const ModelPrimitive& tri = model->meshes[0].primitives[0];
  ASSERT_EQ(tri.vertices.size(), 24u);
  EXPECT_EQ(tri.vertices[8], -1.0f) << "x mirrored";
  // The winding turns with the mirror: the face keeps agreeing with its normal, as the
  // primitive shapes' faces do.
  auto at = [&](std::uint32_t i) { return Vec3{tri.vertices[i * 8], tri.vertices[i * 8 + 1], tri.vertices[i * 8 + 2]}; };
  const Vec3 face = Cross(at(tri.indices[1]) - at(tri.indices[0]), at(tri.indices[2]) - at(tri.indices[0]));
  const Vec3 normal{tri.vertices[3], tri.vertices[4], tri.vertices[5]};
  EXPECT_EQ(normal, Vec3(0, 0, 1));
  EXPECT_GT(Dot(face, normal), 0);

  ASSERT_EQ(model->materials.size(), 2u);
  EXPECT_EQ(model->materials[0].color, Color(0.5f, 0.5f, 1, 1));
  EXPECT_NEAR(model->materials[0].smoothness, 0.75f, 1e-6);
  ASSERT_EQ(model->materials[0].image, 0);
  const ModelImage* img = FindModelImage(model->TextureName(0));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 2);
  EXPECT_EQ(std::vector<unsigned char>(img->rgba.begin(), img->rgba.begin() + 4), (std::vector<unsigned char>{200, 10, 10, 255}));
  ASSERT_TRUE(Texture::Find(model->TextureName(0))) << "materials name the picture as a texture";

  std::string again;
  EXPECT_EQ(LoadModel("truck_test", again), model) << "read once, then kept";
}

TEST_F(ModelLoadTest, AnObjectNamingAModelGetsItsNodesAsChildrenItMayOverride) {
  WriteTruck(Model("truck_test"));
  testing::AddSceneText(runtime, "S", R"({"objects": [
    {"name": "Truck", "model": "truck_test", "transform": {"position": [10, 0, 0]},
     "children": [
       {"name": "Body", "children": [
         {"name": "WheelFR", "active": false},
         {"name": "WheelFL", "components": [{"MeshRenderer": {"materials": ["Chrome"]}}]}]},
       {"name": "Extra"}]}]})");
  ASSERT_TRUE(runtime.LoadNow("S"));
  GameObject* left = GameObject::Find("Truck/Body/WheelFL");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->transform().position(), Vec3(9, 0.5f, 2));
  auto* r = left->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->mesh.kind, MeshShapeKind::Model);
  EXPECT_EQ(r->mesh.part, 1);
  ASSERT_EQ(r->sharedMaterials.size(), 1u);
  EXPECT_EQ(r->sharedMaterials[0]->name, "Chrome");
  GameObject* right = nullptr;
  for (const auto& ch : GameObject::Find("Truck/Body")->children())
    if (ch->name() == "WheelFR") right = ch.get();
  ASSERT_TRUE(right);
  EXPECT_FALSE(right->activeSelf());
  auto* body = GameObject::Find("Truck/Body")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->sharedMaterials.at(0)->name, "truck_test/Paint");
  EXPECT_EQ(body->sharedMaterials.at(0)->mainTexture()->name, "truck_test.glb#0");
  EXPECT_TRUE(GameObject::Find("Truck/Extra")) << "a child the model lacks is added";
}

TEST_F(ModelLoadTest, RefusesBrokenAndUnsafeFilesWithTheReason) {
  std::vector<SceneError> errors;
  const std::string scene = R"({"objects": [{"name": "A", "model": "MODEL"}]})";
  auto failsWith = [&](const std::string& model, const std::string& message) {
    errors.clear();
    std::string text = scene;
    text.replace(text.find("MODEL"), 5, model);
    EXPECT_FALSE(PrepareSceneText(text, "t.json", errors)) << model;
    ASSERT_FALSE(errors.empty()) << model;
    EXPECT_EQ(errors[0].field, "model");
    EXPECT_NE(errors[0].message.find(message), std::string::npos) << errors[0].ToString();
  };
  failsWith("missing", "no such model file");
  failsWith("../models/x", "without '.glb'");
  std::ofstream(Model("junk"), std::ios::binary) << "not a glb at all";
  failsWith("junk", "junk.glb");
  // A picture in another file: models carry everything inside.
  {
    GlbBuilder b;
    b.Node("Body", b.Mesh("Body", -1));
    tinygltf::Image img;
    img.uri = "../../secret.png";
    b.m.images.push_back(img);
    b.Write(Model("external"));
  }
  failsWith("external", "secret.png");
  // An index past the vertices.
  {
    GlbBuilder b;
    b.Node("Body", b.Mesh("Body", -1));
    std::uint16_t bad = 7;
    std::memcpy(&b.bin()[b.m.bufferViews.back().byteOffset], &bad, 2);
    b.Write(Model("badindex"));
  }
  failsWith("badindex", "points past the vertices");
}

TEST_F(ModelLoadTest, ValidateHoldsModelsToTheirKindsBudget) {
  {
    GlbBuilder b;
    b.Node("Body", b.Mesh("Body", -1, BudgetFor("cow").triangles + 1, false));
    b.Write(Model("cow"));
  }
  WriteTruck(Model("truck_test"));
  std::ofstream(Model("broken"), std::ios::binary) << "glTF";
  const auto problems = ValidateModelDir(dir_ / "models");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].file.find("broken.glb"), std::string::npos);
  EXPECT_NE(problems[1].file.find("cow.glb"), std::string::npos);
  EXPECT_NE(problems[1].message.find("over the budget of 2000"), std::string::npos) << problems[1].message;
  // Without normals in the file, each vertex takes its faces' normal.
  std::string error;
  auto cow = LoadModel("cow", error);
  ASSERT_TRUE(cow) << error;
  const auto& v = cow->meshes[0].primitives[0].vertices;
  EXPECT_NEAR(std::abs(v[5]), 1.0f, 1e-5);
}

}  // namespace
}  // namespace truck
