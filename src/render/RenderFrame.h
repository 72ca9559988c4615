#pragma once
// What one frame draws, gathered from the scene before any OpenGL call: plain data, so that
// collecting it can be tested without a context and the draw can be benchmarked without a scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "render/Mat4.h"
#include "render/Mesh.h"

namespace truck::render {

struct DrawItem {
  Shape shape = Shape::Box;
  int heightFieldId = -1;  // for Shape::HeightField: index into RenderFrame::heightFields
  Mat4 model;
  Color color = Color::White();
  Color emission = Color::Black();
  std::string texture;  // main texture name; empty: none
  float texOffsetX = 0, texOffsetY = 0, texScaleX = 1, texScaleY = 1;
};

struct HeightFieldData {
  std::vector<float> heights;
  int columns = 0, rows = 0;
  std::uint64_t version = 0;  // the renderer rebuilds its mesh when this changes
};

struct CameraView {
  Vec3 position{0, 1, -10};
  Quat rotation{};
  float fieldOfView = 60;  // degrees, vertical
  float nearClip = 0.3f, farClip = 1000;
  bool valid = false;  // false: no camera renders; only the sky colour is cleared
};

struct SkyGradient {
  Color top{0.25f, 0.45f, 0.85f, 1};
  Color horizon{0.75f, 0.85f, 0.95f, 1};
  Color ground{0.35f, 0.33f, 0.30f, 1};
};

struct Lighting {
  Vec3 lightDirection = Vec3{0.4f, -1, 0.3f}.Normalized();  // direction the light travels
  Color lightColor = Color::White();
  float lightIntensity = 1;
  bool lightEnabled = true;
  Color ambient{0.45f, 0.47f, 0.52f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogStart = 50, fogEnd = 400;
};

struct RenderFrame {
  CameraView camera;
  SkyGradient sky;
  Lighting lighting;
  std::vector<DrawItem> items;
  std::vector<HeightFieldData> heightFields;
  void Clear() {
    items.clear();
    heightFields.clear();
    camera = {};
    sky = {};
    lighting = {};
  }
};

}  // namespace truck::render
