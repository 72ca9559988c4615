/*
 * Writes small GLB files into a temporary content directory and checks what becomes of them as
 * loaded models, as scene objects and as validation results. The fixture points the global content
 * directory at its own folder, so a model name resolves to a file written by the test. Broken
 * files are made by altering a valid one before it is written, or by writing plain bytes, and the
 * reason given for refusing them is checked along with the refusal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GlbFixture.h"
#include "SceneText.h"
#include "TestRuntime.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "runtime/ModelCache.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

namespace fs = std::filesystem;
using testing::GlbBuilder;
using testing::WriteTruck;

class ModelLoadTest : public testing::RuntimeTest {
 protected:
  // The process id and the test name keep tests that run at the same time out of each other's
  // files, and leftovers under the same name are cleared first. The old content directory must be
  // saved before it is replaced, or the destructor could not restore it.
  ModelLoadTest() {
    dir_ = fs::temp_directory_path() / ("truck-models-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "models");
    before_ = ContentDir();
    SetContentDir(dir_);
  }
  // The content directory is global, so it is put back before the temporary one disappears; later
  // tests would otherwise look for their files in a deleted folder.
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
  // FindNode returns -1 for an unknown path. The check has to stop the test here, because -1 cast
  // to an index would read far outside the node list.
  ASSERT_GE(left, 0);
  // glTF's +x is the model's left: in the scenes' axes the left wheel is at -x.
  EXPECT_EQ(model->nodes[static_cast<std::size_t>(left)].position, Vec3(-1, -0.5f, 2));
  EXPECT_EQ(model->FindNode("Body/WheelRL"), -1);
  EXPECT_EQ(model->triangles, 2);

  const ModelPrimitive& tri = model->meshes[0].primitives[0];
  // A vertex is 8 floats with the position at 0 to 2 and the normal at 3 to 5, so one triangle has
  // 3 * 8 = 24. Index 8 is therefore the second vertex's x.
  ASSERT_EQ(tri.vertices.size(), 24u);
  EXPECT_EQ(tri.vertices[8], -1.0f) << "x mirrored";
  // The winding turns with the mirror: the face keeps agreeing with its normal, as the
  // primitive shapes' faces do.
  auto at = [&](std::uint32_t i) { return Vec3{tri.vertices[i * 8], tri.vertices[i * 8 + 1], tri.vertices[i * 8 + 2]}; };
  // The cross product of two edges points to the side the winding faces. Its length depends on the
  // triangle's size, so just the sign against the stored normal is tested.
  const Vec3 face = Cross(at(tri.indices[1]) - at(tri.indices[0]), at(tri.indices[2]) - at(tri.indices[0]));
  const Vec3 normal{tri.vertices[3], tri.vertices[4], tri.vertices[5]};
  EXPECT_EQ(normal, Vec3(0, 0, 1));
  EXPECT_GT(Dot(face, normal), 0);

  ASSERT_EQ(model->materials.size(), 2u);
  EXPECT_EQ(model->materials[0].color, Color(0.5f, 0.5f, 1, 1));
  EXPECT_NEAR(model->materials[0].smoothness, 0.75f, 1e-6);
  ASSERT_EQ(model->materials[0].image, 0);
  // The same generated name must find both the decoded pixels and the texture that a material
  // refers to.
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
  // World position: 10 from Truck plus the wheel's own -1 gives x = 9, and Body's height raises
  // the wheel from -0.5 to 0.5.
  EXPECT_EQ(left->transform().position(), Vec3(9, 0.5f, 2));
  auto* r = left->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r);
  // The override replaced just the materials. The mesh still comes from the model, as its part 1.
  EXPECT_EQ(r->mesh.kind, MeshShapeKind::Model);
  EXPECT_EQ(r->mesh.part, 1);
  ASSERT_EQ(r->sharedMaterials.size(), 1u);
  EXPECT_EQ(r->sharedMaterials[0]->name, "Chrome");
  GameObject* right = nullptr;
  // The wheel has been made inactive, so it is taken from Body's list of children instead of
  // through GameObject::Find.
  for (const auto& ch : GameObject::Find("Truck/Body")->children())
    if (ch->name() == "WheelFR") right = ch.get();
  ASSERT_TRUE(right);
  EXPECT_FALSE(right->activeSelf());
  auto* body = GameObject::Find("Truck/Body")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(body);
  // Body appears in the scene text without components, so it keeps the model's own material, named
  // after the model and the material.
  EXPECT_EQ(body->sharedMaterials.at(0)->name, "truck_test/Paint");
  EXPECT_EQ(body->sharedMaterials.at(0)->mainTexture()->name, "truck_test.glb#0");
  EXPECT_TRUE(GameObject::Find("Truck/Extra")) << "a child the model lacks is added";
}

TEST_F(ModelLoadTest, RefusesBrokenAndUnsafeFilesWithTheReason) {
  std::vector<SceneError> errors;
  const std::string scene = R"({"objects": [{"name": "A", "model": "MODEL"}]})";
  // Puts the model name into the scene text and expects the first error to be about the model
  // field and to contain the given reason. ASSERT inside a lambda leaves just the lambda, so one
  // failing case does not stop the ones after it.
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
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next line loads it.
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
    // Overwrites the first index in the last buffer view with 7, more than the mesh has vertices.
    // This has to happen after Mesh has filled the buffer and before Write saves it.
    std::memcpy(&b.bin()[b.m.bufferViews.back().byteOffset], &bad, 2);
    b.Write(Model("badindex"));
  }
  failsWith("badindex", "points past the vertices");
}

TEST_F(ModelLoadTest, ValidateHoldsModelsToTheirKindsBudget) {
  {
    GlbBuilder b;
    // One triangle more than the budget allows, and no normals, which the end of the test relies
    // on.
    b.Node("Body", b.Mesh("Body", -1, BudgetFor("cow").triangles + 1, false));
    b.Write(Model("cow"));
  }
  WriteTruck(Model("truck_test"));
  std::ofstream(Model("broken"), std::ios::binary) << "glTF";
  const auto problems = ValidateModelDir(dir_ / "models");
  // Just the two bad files are reported, in order of name. The truck is within its budget and adds
  // nothing.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].file.find("broken.glb"), std::string::npos);
  EXPECT_NE(problems[1].file.find("cow.glb"), std::string::npos);
  EXPECT_NE(problems[1].message.find("over the budget of 2000"), std::string::npos) << problems[1].message;
  // Without normals in the file, each vertex takes its faces' normal.
  std::string error;
  // The budget is a matter for ValidateModelDir alone: LoadModel still accepts the oversized cow.
  auto cow = LoadModel("cow", error);
  ASSERT_TRUE(cow) << error;
  const auto& v = cow->meshes[0].primitives[0].vertices;
  // Element 5 is the z of the first normal. Either sign will do, since what counts here is that
  // the flat mesh got a unit normal along z.
  EXPECT_NEAR(std::abs(v[5]), 1.0f, 1e-5);
}

}  // namespace
}  // namespace truck
