#include "Models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace worldgen::models {

namespace {
constexpr double kMinRoughness = 0.72;
constexpr double kMaxMetallic = 0.28;

gltf::Material Base(const std::string& name, Rgb c, double roughness, double metallic) {
  gltf::Material mat;
  mat.name = name;
  mat.color = {c.r, c.g, c.b, 1};
  // Matt and dull enough (glossiness and metallic under 0.3) to be lit per vertex: per-pixel
  // lighting of hundreds of glossy or metal model parts (the street's steel lamp posts, say)
  // costs llvmpipe more than their triangles.
  mat.roughness = std::max(roughness, kMinRoughness);
  mat.metallic = std::min(metallic, kMaxMetallic);
  return mat;
}
}  // namespace

int Solid(Model& m, const std::string& name, Rgb c, double roughness, double metallic) {
  return m.AddMaterial(Base(name, c, roughness, metallic));
}

int Glow(Model& m, const std::string& name, Rgb c, Rgb e) {
  gltf::Material mat = Base(name, c, 0.8, 0);
  mat.emissive = {e.r, e.g, e.b};
  return m.AddMaterial(mat);
}

int Textured(Model& m, const std::string& name, int image, Rgb tint, double roughness) {
  gltf::Material mat = Base(name, tint, roughness, 0);
  mat.image = image;
  return m.AddMaterial(mat);
}

int Foliage(Model& m, const std::string& name, int image, Rgb tint, double roughness) {
  gltf::Material mat = Base(name, tint, roughness, 0);
  mat.image = image;
  mat.farMerge = true;
  return m.AddMaterial(mat);
}

int Glass(Model& m) {
  gltf::Material mat;
  mat.name = "Glass";
  mat.color = {0.2, 0.27, 0.33, 0.35};  // dark blue-grey, the road shows through
  mat.roughness = 1;  // matt: blended glass lit per pixel costs about 5 ms a frame over a cab view
  mat.blend = true;
  return m.AddMaterial(mat);
}

int OneNode(Model& m, const std::string& name) {
  const int n = m.FindNode(name);
  return n >= 0 ? n : m.AddNode(name);
}

void MergeStatic(Model& m, const std::string& into, const std::vector<std::string>& parts) {
  if (!m.MergeInto(into, parts)) throw std::runtime_error("model " + m.name() + ": cannot merge its parts into " + into);
}

WheelMats WheelMaterials(Model& m) {
  // Rubber: tread blocks across the rolling face, fine grain on the sidewall.
  const int img = m.AddImage("tyre", 64, 64, [](int x, int y) {
    const double grain = 0.9 + 0.1 * Rand(x, y, 41);
    const bool groove = (y % 16) < 3 || ((x + (y / 16) * 8) % 32 < 3);
    return Shade(Rgb{0.09, 0.09, 0.095}, groove ? 0.55 : grain);
  });
  return {Textured(m, "Tyre", img, {1, 1, 1}, 0.95), Solid(m, "Rim", {0.62, 0.63, 0.65}, 0.4, 0.6),
          Solid(m, "Hub", {0.3, 0.3, 0.32}, 0.5, 0.5)};
}

void AddWheel(Model& m, int node, double r, double w, bool twin, int tyre, int rim, int hub, int segments, V3 at) {
  Shaper s(m, node, tyre);
  s.Move(at);
  const double rimR = r * 0.55, hw = w / 2;
  if (segments <= 8) {
    // Scenery's wheels, seen from afar: a plain tyre and the rim's disc on either face.
    s.Turn({0, 0, 90});
    s.Cylinder({0, -hw, 0}, r, w, 8);
    s.Mat(rim).Cylinder({0, -hw - 0.01, 0}, rimR, w + 0.02, 8);
    return;
  }
  auto one = [&](double x, double width) {
    const double h = width / 2;
    s.Push();
    s.Move({x, 0, 0}).Turn({0, 0, 90});
    // Tyre: bead at the rim, bulging sidewall, rounded shoulder, the tread face.
    s.Mat(tyre).UvScale(1, 4);
    s.Lathe({{rimR, -h + 0.02},
             {r * 0.82, -h},
             {r * 0.97, -h + 0.03},
             {r, -h + 0.08},
             {r, h - 0.08},
             {r * 0.97, h - 0.03},
             {r * 0.82, h},
             {rimR, h - 0.02}},
            segments);
    s.UvScale(1, 1);
    s.Pop();
  };
  if (twin) {
    one(-hw * 0.52, w * 0.48);
    one(hw * 0.52, w * 0.48);
  } else {
    one(0, w);
  }
  // Rim dish and hub on both faces, the studs round the hub on the outer one.
  s.Push();
  s.Turn({0, 0, 90});
  s.Mat(rim).Lathe({{0, -hw + 0.06}, {rimR * 0.35, -hw + 0.06}, {rimR * 0.4, -hw + 0.04}, {rimR, -hw + 0.02},
                    {rimR, -hw + 0.02}, {rimR, hw - 0.02}, {rimR, hw - 0.02}, {rimR * 0.4, hw - 0.04},
                    {rimR * 0.35, hw - 0.06}, {0, hw - 0.06}},
                   segments - 4);
  s.Mat(hub);
  for (int side = -1; side <= 1; side += 2) {
    s.Push();
    if (side < 0) s.Turn({180, 0, 0});
    s.Cylinder({0, hw - 0.06, 0}, rimR * 0.22, 0.08, segments / 2);
    for (int k = 0; k < 8 && side > 0 && segments > 12; ++k) {
      const double a = k * 3.14159265358979 / 4;
      s.Cylinder({rimR * 0.3 * std::cos(a), hw - 0.06, rimR * 0.3 * std::sin(a)}, 0.018, 0.035, 4);
    }
    s.Pop();
  }
  s.Pop();
}

std::vector<ModelSpec> AllModels() {
  std::vector<ModelSpec> out;
  AddTruckModels(out);
  AddTrailerModels(out);
  AddVehicleModels(out);
  AddPeopleModels(out);
  AddAnimalModels(out);
  AddBuildingModels(out);
  AddNatureModels(out);
  AddStreetModels(out);
  AddFacilityModels(out);
  AddFarmModels(out);
  AddMarkerModels(out);
  AddYardModels(out);
  return out;
}

bool WriteModels(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(contentDir) / "models", ec);
  bool ok = !ec;
  for (const auto& spec : AllModels()) {
    Model m(spec.name);
    spec.build(m);
    m.BakePalette();
    if (m.Triangles() > spec.maxTriangles) {
      std::fprintf(stderr, "worldgen: model %s has %d triangles, over its budget of %d\n", spec.name.c_str(), m.Triangles(),
                   spec.maxTriangles);
      ok = false;
    }
    const auto bytes = m.Glb();
    const std::string path = contentDir + "/models/" + spec.name + ".glb";
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace worldgen::models
