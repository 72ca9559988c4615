#pragma once
// What a scene looks like, as data: textures, shaders, materials, renderers with mesh shapes,
// cameras, lights, the scene's render settings and reflection probes. The windowed renderer
// draws from this; headless runs keep it so game code behaves the same and tests can read it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Vec2.h"

namespace truck {

// ---------------------------------------------------------------- textures and shaders

enum class TextureKind { Texture2D = 0, Cubemap = 1, RenderTexture = 2 };
enum class TextureFormat { RGBA32 = 0, RGBAHalf = 1 };

class Texture {
 public:
  explicit Texture(std::string name, int width = 0, int height = 0,
                   TextureKind kind = TextureKind::Texture2D);
  std::string name;
  int width = 0, height = 0;
  TextureKind kind = TextureKind::Texture2D;
  TextureFormat format = TextureFormat::RGBA32;
  bool mipmaps = false;
  std::string file;  // image file for the renderer; empty for generated textures
  // Rises whenever the pixels change (a copy, a blit, a probe render), so a renderer knows to
  // upload again.
  unsigned long long contentVersion = 0;

  static std::shared_ptr<Texture> CreateCubemap(int size, TextureFormat format, bool mipmaps);
  // A registered texture, else content/textures/NAME.png; nullptr when neither exists.
  static std::shared_ptr<Texture> Find(std::string_view name);
  static std::shared_ptr<Texture> Register(std::shared_ptr<Texture> texture);
};

// Scene data names a texture; a name with no image becomes a blank placeholder (warning).
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static void Read(FieldReader& r, std::shared_ptr<Texture>& texture);
};

// A shader of the build and the properties it declares. Built in: "Standard", "Unlit/Texture",
// "Skybox/6 Sided", "Skybox/Blended", "Custom/SimpleImageEffect".
class Shader {
 public:
  Shader(std::string name, std::vector<std::string> properties)
      : name(std::move(name)), properties(std::move(properties)) {}
  std::string name;
  std::vector<std::string> properties;
  bool HasProperty(std::string_view p) const;

  // nullptr when the build has no shader of that name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  static std::shared_ptr<Shader> Register(std::string name, std::vector<std::string> properties);
  // Takes a shader out of the build (tests of a build without it).
  static void Unregister(std::string_view name);
};

// Scene data names a shader of the build; an unknown name is a load error.
template <>
struct FieldTraits<std::shared_ptr<Shader>> {
  static void Read(FieldReader& r, std::shared_ptr<Shader>& shader);
};

// ---------------------------------------------------------------- materials

struct TextureSlot {
  std::shared_ptr<Texture> texture;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

// Named shader values. A material is shared by every renderer that uses it; Renderer::material()
// gives a renderer its own copy.
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  std::shared_ptr<Shader> shader;

  // The main colour ("_Color") and main texture ("_MainTex").
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vec2 o) { SetTextureOffset("_MainTex", o); }

  float GetFloat(std::string_view name) const;  // 0 when unset
  void SetFloat(std::string_view name, float v);
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  Color GetColor(std::string_view name) const;  // (0, 0, 0, 0) when unset
  void SetColor(std::string_view name, const Color& c);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vec2 offset);
  Vec2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vec2 scale);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  // Declared by the shader, or given a value on this material.
  bool HasProperty(std::string_view name) const;

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }
  // Rises on every change (renderer caches).
  unsigned long long version() const { return version_; }

  // The shared material of that name, created (Standard) on first use. A definition in scene
  // data updates it in place, so every reference by that name sees one material.
  static std::shared_ptr<Material> Named(std::string_view name);

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  unsigned long long version_ = 0;
  TextureSlot& Slot(std::string_view name);
};

// Scene data names a shared material ("Road"), or defines one in place:
//   {"name": "Road", "shader": "Standard", "color": [r, g, b, a], "mainTexture": "asphalt",
//    "mainTextureOffset": [u, v], "floats": [{"name": "_Wetness", "value": 0}],
//    "colors": [{"name": "_EmissionColor", "value": [1, 1, 1]}],
//    "textures": [{"name": "_DetailAlbedoMap", "value": "grain", "offset": [0, 0], "scale": [1, 1]}],
//    "keywords": ["_EMISSION"]}
template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static void Read(FieldReader& r, std::shared_ptr<Material>& material);
};

// Per-renderer overrides drawn on top of the material without copying it.
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float v) { floats[std::string(name)] = v; }
  void SetColor(std::string_view name, const Color& c) { colors[std::string(name)] = c; }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    textures[std::string(name)] = std::move(t);
  }
  float GetFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  bool isEmpty() const { return floats.empty() && colors.empty() && textures.empty(); }
  void Clear() { floats.clear(); colors.clear(); textures.clear(); }

  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

// ---------------------------------------------------------------- meshes and renderers

enum class MeshShapeKind { Box = 0, Cylinder = 1, Sphere = 2, Plane = 3, Ramp = 4, Terrain = 5, File = 6, Model = 7 };

struct Model;  // runtime/ModelCache.h

// A mesh as a primitive shape with sizes, a height-field patch, a small mesh file or a mesh of
// a model. Physics colliders can use the same description.
struct MeshShape {
  MeshShapeKind kind = MeshShapeKind::Box;
  // m. Box: width, height, depth. Plane: width and depth (x, z). Cylinder: diameter (x), height
  // (y). Sphere: diameter (x). Ramp: a wedge rising along +z from 0 to size.y over size.z.
  // Terrain: the patch's width, height scale and depth.
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};  // m, the shape's centre in the object's space
  int segments = 24;     // around round shapes
  // Terrain: resolutionX x resolutionZ samples in [0, 1] (row by row along +z), scaled by size.y.
  int resolutionX = 0, resolutionZ = 0;
  std::vector<float> heights;
  std::string file;  // File: a Wavefront OBJ under content/meshes; Model: the model's name
  int part = 0;      // Model: the mesh of the model (its primitives are the material slots)
  std::shared_ptr<const Model> model;  // Model: loaded with the shape

  // Terrain surface height (m, object space) at (x, z), bilinear; 0 outside or for other shapes.
  float HeightAt(float x, float z) const;
  // Half extents of the shape's bounding box (m, object space, around `center`).
  Vec3 HalfExtents() const;
};

// {"shape": "box" | "cylinder" | "sphere" | "plane" | "ramp" | "terrain" | "file" | "model",
//  "size": [..], "center": [..], "segments": n, "resolution": [nx, nz], "heights": [..],
//  "file": "name.obj" or a model's name, "part": mesh index of the model}
// or just the shape's name.
template <>
struct FieldTraits<MeshShape> {
  static void Read(FieldReader& r, MeshShape& shape);
};
const char* ToString(MeshShapeKind kind);

class Renderer : public Component {
 public:
  // Material slots ("materials" in scene data); shared with every renderer using them.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;

  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first slot, made on first use ("NAME (Instance)"); changes
  // to it leave other renderers alone. Throws MissingReferenceError without a material.
  Material& material();
  // Own copies of every slot.
  const std::vector<std::shared_ptr<Material>>& materials();

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }
  // Slot `i` as drawn: the material with the property block on top.
  Material Resolved(std::size_t slot) const;

  // Every enabled renderer of the loaded scenes whose object is active in the hierarchy.
  static std::vector<Renderer*> AllActive();

 private:
  std::vector<bool> instanced_;
  MaterialPropertyBlock block_;
};

class MeshRenderer : public Renderer {
 public:
  MeshShape mesh;
};

// ---------------------------------------------------------------- cameras and lights

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Bit flags.
namespace DepthTextureMode {
constexpr int None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4;
}

class Camera : public Component {
 public:
  float fieldOfView = 60;       // degrees, vertical
  float nearClipPlane = 0.3f;   // m
  float farClipPlane = 1000;    // m
  float depth = 0;              // draw order: higher draws later, on top
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depthTextureMode = DepthTextureMode::None;
  int cullingMask = -1;
  bool orthographic = false;
  float orthographicSize = 5;
  float viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;  // [0, 1]
  std::shared_ptr<Texture> targetTexture;  // null: the screen

  // The first active, enabled camera tagged "MainCamera"; nullptr when there is none.
  static Camera* main();
  // Every active, enabled camera, in draw order.
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;
};

// A component on a camera object that post-processes its image: the renderer hands over what
// the camera drew (`source`) and the image to produce (`destination`).
class CameraImageEffect {
 public:
  virtual ~CameraImageEffect() = default;
  virtual void OnRenderImage(Texture& source, Texture& destination) = 0;
};

enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;       // m, point and spot
  float spotAngle = 30;   // degrees
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;  // [0, 1]
};

namespace Graphics {
// Draws `source` into `destination`, through `material` when given.
void Blit(const Texture& source, Texture& destination, const Material* material = nullptr);
// Copies pixels on the graphics device; false (nothing copied) when the sizes differ.
bool CopyTexture(const Texture& source, Texture& destination);
}  // namespace Graphics

namespace SystemInfo {
// Whether render textures can be copied into textures (setting `render.copy_texture`, default
// true, to try devices without).
bool CanCopyRenderTextureToTexture();
}  // namespace SystemInfo

// ---------------------------------------------------------------- scene render settings

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Skybox: the ambient light and the fog colour follow the sky's colours; Flat: `ambientLight`.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

struct RenderSettingsState {
  std::shared_ptr<Material> skybox;
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  float ambientIntensity = 1;
  AmbientMode ambientMode = AmbientMode::Flat;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0, fogEndDistance = 300;  // m
  float reflectionIntensity = 1;  // [0, 1]
  DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
  std::shared_ptr<Texture> customReflection;  // a cubemap
  Ref<Light> sun;
};

namespace RenderSettings {
// The loaded scene's settings; a scene load starts from the defaults (a SceneRenderSettings
// component in the scene data sets its own).
RenderSettingsState& Get();
}  // namespace RenderSettings

namespace DynamicGI {
// Recomputes the environment lighting from the current sky.
void UpdateEnvironment();
}  // namespace DynamicGI

// Applies its fields to RenderSettings when its scene loads (scene data).
class SceneRenderSettings : public Component, public RenderSettingsState {
 public:
  void Awake() override;
};

// ---------------------------------------------------------------- reflection probes

enum class ReflectionProbeMode { Baked = 0, Realtime = 1, Custom = 2 };
enum class ReflectionProbeRefreshMode { OnAwake = 0, EveryFrame = 1, ViaScripting = 2 };
enum class ReflectionProbeTimeSlicingMode { AllFacesAtOnce = 0, IndividualFaces = 1, NoTimeSlicing = 2 };
enum class ReflectionProbeClearFlags { Skybox = 1, SolidColor = 2 };

// Renders its surroundings into a cube texture on request; a render finishes at the end of the
// frame it was started in.
class ReflectionProbe : public Component {
 public:
  int resolution = 128;  // px per face edge
  Vec3 size{10, 10, 10}; // m, the box it affects
  Vec3 center{0, 0, 0};
  bool hdr = true;
  ReflectionProbeMode mode = ReflectionProbeMode::Baked;
  ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnAwake;
  ReflectionProbeTimeSlicingMode timeSlicingMode = ReflectionProbeTimeSlicingMode::AllFacesAtOnce;
  ReflectionProbeClearFlags clearFlags = ReflectionProbeClearFlags::Skybox;
  Color backgroundColor = Color::Black();
  int cullingMask = -1;
  float intensity = 1;

  // Starts a render and returns its id (ids rise from 1).
  int RenderProbe();
  bool IsFinishedRendering(int renderId) const;
  // The probe's cube render texture, resolution x resolution; made on the first render.
  std::shared_ptr<Texture> texture() const { return texture_; }
  int rendersFinished() const { return finished_; }

  // Called by the renderer (or at frame end headless) to finish the renders in flight.
  void FinishRenders();

 private:
  std::shared_ptr<Texture> texture_;
  int started_ = 0, finished_ = 0;
};

}  // namespace truck
