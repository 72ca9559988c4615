#pragma once
// What one frame draws, gathered from the scene before any OpenGL call: plain data, so that
// collecting it can be tested without a context and the draw can be benchmarked without a scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "render/Mat4.h"
#include "render/Mesh.h"
#include "runtime/ModelCache.h"

namespace truck::render {

struct DrawItem {
  Shape shape = Shape::Box;
  int heightFieldId = -1;  // for Shape::HeightField: index into RenderFrame::heightFields
  const ModelPrimitive* mesh = nullptr;  // for Shape::Mesh: held by the model cache for the process
  Mat4 model;
  Color color = Color::White();
  Color emission = Color::Black();
  std::string texture;  // main texture name; empty: none
  float texOffsetX = 0, texOffsetY = 0, texScaleX = 1, texScaleY = 1;
  // Surface, [0, 1]: gloss, metal and wetness (a wet surface is darker and glossier).
  float smoothness = 0, metallic = 0, wetness = 0;
  // Drawn into the sun's shadow map (glass never is).
  bool castShadow = false;
  // What drew it (its renderer), the same from frame to frame: tells a still caster from a moving
  // one; null for items that come and go.
  const void* source = nullptr;
  // Blended over what lies behind it by its colour's alpha (glass): drawn after the opaque scene
  // and the sky, farthest first, tested against the depth of the opaque scene but writing none.
  bool transparent = false;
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

// A sky of six face images (front, back, left, right, up, down), or two mixed. Empty face names
// draw a placeholder face. The gradient above is replaced by the faces' average colours, which
// also feed the reflections (and the ambient light and fog when they follow the sky).
struct SkyFaces {
  bool enabled = false;
  std::string faces[2][6];
  bool blended = false;
  float blend = 0;  // [0, 1]
  int blendMode = 0;  // the mixing shader's numbering: linear, max, add, subtract, multiply, smoothstep
  Color tint = Color::White();
  float exposure = 1;
  float rotation = 0;  // degrees about the vertical
  float invert = 0;    // [0, 1]
};

// A point or spot light.
struct LocalLight {
  Vec3 position;
  Vec3 direction{0, 0, 1};  // spot: where it points
  Color color = Color::White();
  float intensity = 1;
  float range = 10;     // m
  float spotCos = -1;   // cosine of the half cone angle; -1 for a point light
};

// Where a point or spot light meets the ground: an ellipse of light drawn over what is there
// (big surfaces have too few vertices to show a lamp's pool by their own lighting).
struct LightPool {
  Vec3 centre;                  // m, on the surface
  Vec3 normal{0, 1, 0};         // the surface's
  Vec3 axis{0, 0, 1};           // the ellipse's long axis, in the surface
  float major = 1, minor = 1;   // m, half lengths
  Color color = Color::White(); // light at the centre (colour times intensity times fall-off)
};

// Rain drops falling through a box that repeats around the camera in every direction.
struct RainField {
  Vec3 top;                 // m, a corner of the box's top: where the repeats are counted from
  Vec3 size{30, 12, 30};    // m, the box repeated around the camera
  int count = 0;            // drops in one box
  Color color{0.75f, 0.8f, 0.9f, 0.45f};
};

// The full-screen colour pass of a camera's image effect.
struct ImagePass {
  bool enabled = false;
  float sharpness = 0.5f, vibrance = 1.1f, brightness = 1.1f, contrast = 1, edgeDarkness = 0.5f,
        edgeSmooth = 0.3f, depthFade = 0.5f;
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
  float reflectionIntensity = 1;  // [0, 1], the environment's share in glossy surfaces
  // Ambient and fog take the sky's colours (once the sky faces are known to the renderer).
  bool ambientFromSky = false;
  float ambientIntensity = 1;
  std::vector<LocalLight> lights;
  std::vector<LightPool> pools;
};

// A small extra view of the scene drawn into a rectangle of the screen (a rear-view mirror).
struct InsetView {
  CameraView camera;
  float x = 0, y = 0, w = 0, h = 0;  // fractions of the screen, from its bottom-left corner
};

struct RenderFrame {
  CameraView camera;
  std::vector<InsetView> insets;
  SkyGradient sky;
  SkyFaces skyFaces;
  Lighting lighting;
  std::vector<DrawItem> items;
  std::vector<HeightFieldData> heightFields;
  std::vector<RainField> rain;
  ImagePass imagePass;
  double time = 0;  // s of game time: animates the rain
  void Clear() {
    items.clear();
    heightFields.clear();
    rain.clear();
    insets.clear();
    camera = {};
    sky = {};
    skyFaces = {};
    imagePass = {};
    time = 0;
    std::vector<LocalLight> lights = std::move(lighting.lights);
    std::vector<LightPool> pools = std::move(lighting.pools);
    lighting = {};
    lighting.lights = std::move(lights);  // keep their storage from frame to frame
    lighting.lights.clear();
    lighting.pools = std::move(pools);
    lighting.pools.clear();
  }
};

}  // namespace truck::render
