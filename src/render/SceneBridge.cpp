// The scene as the renderer draws it: the camera that renders to the screen, the directional
// light, point and spot lights, ambient, fog, reflection intensity and sky from the scene's render
// settings, rain effects, the camera's image effect, and every active mesh renderer with its
// resolved material (main colour, main texture with offset and scale, emission, gloss, metal,
// wetness, transparency) and whether it casts a shadow.
// Until the rendering data is part of the build, the vehicle camera rig and the physics shapes
// stand in, so driving can be seen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"
#include "render/Bridges.h"
#include "runtime/Runtime.h"

#if __has_include("platform/Rendering.h")
#include "platform/Rendering.h"
#include "runtime/RenderState.h"
#define TRUCK_HAS_RENDERING_DATA 1
#else
#define TRUCK_HAS_RENDERING_DATA 0
#endif

namespace truck::render {
namespace {

Mat4 WorldOf(const Transform& t) { return Mat4::TRS(t.position(), t.rotation(), t.lossyScale()); }

void Walk(GameObject& o, const std::function<void(GameObject&)>& f) {
  if (o.IsDestroyed() || !o.activeSelf()) return;  // inactive in the hierarchy: not drawn
  f(o);
  for (const auto& ch : o.children()) Walk(*ch, f);
}

void RigCameraFallback(RenderFrame& frame) {
  VehicleCamera* rig = VehicleKit::Camera();
  if (!rig) return;
  GameObject* cam = rig->renderingCameraObject();
  const Transform& t = cam ? cam->transform() : rig->transform();
  frame.camera.valid = true;
  frame.camera.position = t.position();
  frame.camera.rotation = t.rotation();
}

// Physics shapes drawn in plain colours: the ground and bodies of a scene without renderers.
void PhysicsShapes(GameObject& o, RenderFrame& frame) {
  const Mat4 world = WorldOf(o.transform());
  for (auto* b : o.GetComponents<BoxCollider>()) {
    if (!b->enabled() || b->isTrigger) continue;
    DrawItem d;
    d.model = world * Mat4::TRS(b->center, Quat::Identity(), b->size);
    d.color = o.GetComponent<Rigidbody>() || o.parent() ? Color{0.85f, 0.55f, 0.15f, 1} : Color{0.45f, 0.5f, 0.45f, 1};
    frame.items.push_back(d);
  }
  for (auto* s : o.GetComponents<SphereCollider>()) {
    if (!s->enabled() || s->isTrigger) continue;
    DrawItem d;
    d.shape = Shape::Sphere;
    d.model = world * Mat4::TRS(s->center, Quat::Identity(), Vec3{1, 1, 1} * (s->radius * 2));
    d.color = {0.7f, 0.7f, 0.75f, 1};
    frame.items.push_back(d);
  }
  for (auto* w : o.GetComponents<WheelCollider>()) {
    if (!w->enabled()) continue;
    DrawItem d;
    d.shape = Shape::Cylinder;
    Vec3 at;
    Quat spin;
    w->GetWorldPose(at, spin);
    // A wheel's axle is its local x axis; the cylinder's is y.
    d.model = Mat4::TRS(at, spin * Quat::Euler(0, 0, 90), {w->radius * 2, 0.5f, w->radius * 2});
    d.color = {0.1f, 0.1f, 0.1f, 1};
    frame.items.push_back(d);
  }
}

#if TRUCK_HAS_RENDERING_DATA
constexpr std::size_t kMaxLocalLights = 8;
constexpr float kLocalLightDistance = 80;  // m beyond its reach, a light is left out
constexpr int kMaxRainDrops = 8000;        // per rain effect
constexpr float kRainOpacity = 0.5f;       // of a drop, times its colour's alpha
// A material's "_Mode" from which it is blended by its alpha: 0 opaque, 1 cut out (drawn
// opaque here), 2 fade, 3 transparent.
constexpr float kTransparentMode = 2;

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
void SixSided(const Material& sky, SkyFaces& out);

Mat4 ShapeMatrix(const MeshShape& m) {
  Vec3 s = m.size;
  switch (m.kind) {
    case MeshShapeKind::Cylinder: s = {m.size.x, m.size.y, m.size.x}; break;
    case MeshShapeKind::Sphere: s = {m.size.x, m.size.x, m.size.x}; break;
    case MeshShapeKind::Plane: s = {m.size.x, 1, m.size.z}; break;
    default: break;
  }
  return Mat4::TRS(m.center, Quat::Identity(), s);
}

Shape ShapeOf(MeshShapeKind k) {
  switch (k) {
    case MeshShapeKind::Box: return Shape::Box;
    case MeshShapeKind::Cylinder: return Shape::Cylinder;
    case MeshShapeKind::Sphere: return Shape::Sphere;
    case MeshShapeKind::Plane: return Shape::Plane;
    case MeshShapeKind::Ramp: return Shape::Ramp;
    case MeshShapeKind::Terrain: return Shape::HeightField;
    case MeshShapeKind::File: return Shape::Box;  // drawn as its bounds
    case MeshShapeKind::Model: return Shape::Mesh;
  }
  return Shape::Box;
}

void Sky(const RenderSettingsState& rs, RenderFrame& frame) {
  const Material* sky = rs.skybox.get();
  if (!sky) return;
  // A gradient sky names its colours; a tinted one gives one colour that sets the zenith.
  auto has = [&](const char* n) { return sky->colors().count(n) > 0; };
  if (has("_TopColor") || has("_HorizonColor")) {
    if (has("_TopColor")) frame.sky.top = sky->GetColor("_TopColor");
    if (has("_HorizonColor")) frame.sky.horizon = sky->GetColor("_HorizonColor");
    if (has("_BottomColor")) frame.sky.ground = sky->GetColor("_BottomColor");
    if (has("_GroundColor")) frame.sky.ground = sky->GetColor("_GroundColor");
  } else if (has("_Tint") || has("_SkyTint") || has("_Color")) {
    const Color t = has("_Tint") ? sky->GetColor("_Tint") : has("_SkyTint") ? sky->GetColor("_SkyTint") : sky->GetColor("_Color");
    frame.sky.top = t;
    frame.sky.horizon = Lerp(t, Color::White(), 0.6f);
  }
  const float exposure = sky->floats().count("_Exposure") ? sky->GetFloat("_Exposure") : 1.0f;
  frame.sky.top = Scaled(frame.sky.top, exposure);
  frame.sky.horizon = Scaled(frame.sky.horizon, exposure);
  frame.sky.ground = Scaled(frame.sky.ground, exposure);
  SixSided(*sky, frame.skyFaces);
}

// A texture the renderer can load by name; generated textures and the blank stand-ins of missing
// files (already reported when the scene loaded) give "", which draws a placeholder silently.
std::string LoadableName(const std::shared_ptr<Texture>& t) { return t && !t->file.empty() ? t->name : std::string(); }

void SixSided(const Material& sky, SkyFaces& out) {
  static const char* const faces[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
  const bool blended = sky.shader && sky.shader->name == "Skybox/Blended";
  bool any = false;
  for (int f = 0; f < 6; ++f) {
    if (blended) {
      const std::string base(faces[f]);
      auto a = sky.GetTexture(base + "_1"), b = sky.GetTexture(base + "_2");
      any = any || a || b;
      out.faces[0][f] = LoadableName(a);
      out.faces[1][f] = LoadableName(b);
    } else {
      auto t = sky.GetTexture(faces[f]);
      any = any || t;
      out.faces[0][f] = LoadableName(t);
    }
  }
  if (!any) return;  // a gradient sky
  out.enabled = true;
  out.blended = blended;
  out.blend = std::clamp(sky.GetFloat("_Blend"), 0.0f, 1.0f);
  out.blendMode = sky.GetInt("_BlendMode");
  out.tint = sky.colors().count("_Tint") ? sky.GetColor("_Tint") : Color::White();
  out.exposure = sky.floats().count("_Exposure") ? sky.GetFloat("_Exposure") : 1.0f;
  out.rotation = sky.GetFloat("_Rotation");
  out.invert = sky.GetFloat("_InvertColors");
}

void LocalLights(const std::vector<Light*>& lights, const CameraView& cam, Lighting& out) {
  for (Light* l : lights) {
    if (l->type == LightType::Directional || l->intensity <= 0 || l->range <= 0) continue;
    LocalLight d;
    d.position = l->transform().position();
    d.direction = l->transform().forward();
    d.color = l->color;
    d.intensity = l->intensity;
    d.range = l->range;
    d.spotCos = l->type == LightType::Spot ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f) : -1.0f;
    out.lights.push_back(d);
  }
  // The nearest ones to the camera, by the distance to the edge of their reach.
  auto reach = [&](const LocalLight& l) { return (l.position - cam.position).Length() - l.range; };
  std::sort(out.lights.begin(), out.lights.end(), [&](const LocalLight& a, const LocalLight& b) { return reach(a) < reach(b); });
  while (!out.lights.empty() && (out.lights.size() > kMaxLocalLights || reach(out.lights.back()) > kLocalLightDistance))
    out.lights.pop_back();
}

bool NamedRain(const GameObject& o) {
  std::string n = o.name();
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n.find("rain") != std::string::npos;
}

// A playing particle system named for rain falls as streaks through a box of its object's scale
// (x, z: the area that repeats around the camera; y: the fall height below the object).
void Rain(ParticleSystem& p, RenderFrame& frame) {
  if (!p.enabled() || !p.isPlaying() || !NamedRain(p.gameObject())) return;
  const int count = std::min(p.particleCount(), kMaxRainDrops);
  if (count <= 0) return;
  RainField r;
  const Transform& t = p.transform();
  r.top = t.position();
  const Vec3 s = t.lossyScale();
  r.size = {std::max(std::abs(s.x), 4.0f), std::max(std::abs(s.y), 2.0f), std::max(std::abs(s.z), 4.0f)};
  r.count = count;
  r.color = p.startColor;
  r.color.a = std::clamp(p.startColor.a, 0.0f, 1.0f) * kRainOpacity;
  frame.rain.push_back(r);
}
#endif

class SceneBridge : public Bridge {
 public:
  void CollectScene(Runtime& rt, RenderFrame& frame) override {
#if TRUCK_HAS_RENDERING_DATA
    RenderState& state = RenderState::Of(rt);
    const RenderSettingsState& rs = state.settings;
    frame.time = Time::time();
    // The screen shows the last camera in draw order that renders to the whole screen.
    Camera* shown = nullptr;
    for (Camera* c : Camera::allCameras())
      if (!c->targetTexture && c->viewportWidth >= 1 && c->viewportHeight >= 1 && c->IsActiveAndEnabled()) shown = c;
    if (shown) {
      const Transform& t = shown->transform();
      frame.camera.valid = true;
      frame.camera.position = t.position();
      frame.camera.rotation = t.rotation();
      frame.camera.fieldOfView = shown->fieldOfView;
      frame.camera.nearClip = shown->nearClipPlane;
      frame.camera.farClip = shown->farClipPlane;
      ImageEffect(*shown, state, frame.imagePass);
    }
    Sky(rs, frame);
    if (shown && shown->clearFlags == CameraClearFlags::SolidColor) {
      frame.sky.top = frame.sky.horizon = frame.sky.ground = shown->backgroundColor;
      frame.skyFaces.enabled = false;
    }
    frame.lighting.ambient = Scaled(rs.ambientLight, rs.ambientIntensity);
    frame.lighting.ambientFromSky = rs.ambientMode == AmbientMode::Skybox;
    frame.lighting.ambientIntensity = rs.ambientIntensity;
    frame.lighting.reflectionIntensity = rs.reflectionIntensity;
    frame.lighting.fog = rs.fog;
    frame.lighting.fogColor = rs.fogColor;
    if (rs.fogMode == FogMode::Linear) {
      frame.lighting.fogStart = rs.fogStartDistance;
      frame.lighting.fogEnd = rs.fogEndDistance;
    } else {
      // Exponential fog as a ramp to where it reaches 95 %.
      const float d = std::max(rs.fogDensity, 1e-4f);
      frame.lighting.fogStart = 0;
      frame.lighting.fogEnd = rs.fogMode == FogMode::Exponential ? 3.0f / d : 1.73f / d;
    }
    if (!shown) RigCameraFallback(frame);
    Light* sun = rs.sun.get();
    bool haveRenderers = false;
    lights_.clear();
    for (const auto& root : rt.roots()) Gather(*root, frame, sun, haveRenderers);
    if (sun && sun->IsActiveAndEnabled()) {
      frame.lighting.lightDirection = sun->transform().forward();
      frame.lighting.lightColor = sun->color;
      frame.lighting.lightIntensity = sun->intensity;
    } else {
      frame.lighting.lightEnabled = false;
    }
    LocalLights(lights_, frame.camera, frame.lighting);
    Pools(frame.lighting);
    if (!haveRenderers) {
      // A scene of physics shapes only: drawn under the default light so it can be seen.
      frame.lighting = Lighting{};
      for (const auto& root : rt.roots()) Walk(*root, [&](GameObject& o) { PhysicsShapes(o, frame); });
    }
#else
    RigCameraFallback(frame);
    for (const auto& root : rt.roots()) Walk(*root, [&](GameObject& o) { PhysicsShapes(o, frame); });
#endif
  }

 private:
#if TRUCK_HAS_RENDERING_DATA
  void Gather(GameObject& o, RenderFrame& frame, Light*& sun, bool& haveRenderers) {
    if (o.IsDestroyed() || !o.activeSelf()) return;  // inactive in the hierarchy: not drawn
    for (Light* l : o.GetComponents<Light>()) {
      if (!l->enabled()) continue;
      if (l->type == LightType::Directional) {
        if (!sun) sun = l;
      } else {
        lights_.push_back(l);
      }
    }
    for (ParticleSystem* p : o.GetComponents<ParticleSystem>()) Rain(*p, frame);
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
      if (!r->enabled()) continue;
      haveRenderers = true;
      const std::size_t first = frame.items.size();
      Add(*r, frame);
      for (std::size_t i = first; i < frame.items.size(); ++i) {
        frame.items[i].castShadow = r->castShadows && !frame.items[i].transparent;
        frame.items[i].source = r;
      }
    }
    for (const auto& ch : o.children()) Gather(*ch, frame, sun, haveRenderers);
  }

  // Each chosen lamp's pool: where its beam (a spot) or the vertical below it (a point light)
  // meets a solid surface within its reach. Lamps that stay put keep the answer.
  void Pools(Lighting& lighting) {
    if (poolCache_.size() > 4096) poolCache_.clear();
    for (const LocalLight& l : lighting.lights) {
      const Vec3 dir = l.spotCos > -1 ? l.direction.Normalized() : Vec3{0, -1, 0};
      const PoolKey key{l.position, dir};
      auto cached = poolCache_.find(key);
      if (cached == poolCache_.end()) {
        RaycastHit hit;
        std::optional<std::pair<Vec3, Vec3>> found;
        if (Physics::Raycast(l.position, dir, hit, l.range)) found = std::pair{hit.point, hit.normal};
        cached = poolCache_.emplace(key, found).first;
      }
      if (!cached->second) continue;
      const auto [point, normal] = *cached->second;
      const float dist = (point - l.position).Length();
      LightPool p;
      p.centre = point;
      p.normal = normal.Normalized();
      const float k = l.intensity * (1 - dist / l.range);
      p.color = {l.color.r * k, l.color.g * k, l.color.b * k, 1};
      // A spot's cone cut by the surface: wider the farther, longer the more slanting.
      const float spread = l.spotCos > -1 ? std::sqrt(std::max(0.0f, 1 - l.spotCos * l.spotCos)) / std::max(l.spotCos, 0.1f)
                                          : 1.0f;
      p.minor = std::clamp(dist * spread, 0.5f, l.range);
      const float facing = std::max(std::abs(Dot(dir, p.normal)), 0.35f);
      p.major = std::min(p.minor / facing, l.range);
      Vec3 along = dir - p.normal * Dot(dir, p.normal);
      p.axis = along.Length() > 1e-3f ? along.Normalized() : Cross(p.normal, Vec3{1, 0, 0}).Normalized();
      lighting.pools.push_back(p);
    }
  }

  // The image effect on the shown camera gets a pair of stand-in images; what it blits through
  // becomes the full-screen pass.
  void ImageEffect(Camera& camera, RenderState& state, ImagePass& out) {
    for (const auto& c : camera.gameObject().components()) {
      auto* effect = dynamic_cast<CameraImageEffect*>(c.get());
      if (!effect || c->IsDestroyed() || !c->enabled()) continue;
      const int before = state.blits;
      effect->OnRenderImage(source_, destination_);
      const Material* m = state.lastBlitMaterial;
      if (state.blits == before || !m || !m->shader || m->shader->name != "Custom/SimpleImageEffect") continue;
      out.enabled = true;
      out.sharpness = m->GetFloat("_Sharpness");
      out.vibrance = m->GetFloat("_Vibrance");
      out.brightness = m->GetFloat("_Brightness");
      out.contrast = m->GetFloat("_Contrast");
      out.edgeDarkness = m->GetFloat("_EdgeDarkness");
      out.edgeSmooth = m->GetFloat("_EdgeSmooth");
      out.depthFade = m->GetFloat("_DepthFade");
    }
  }

  // A model's mesh: one item per primitive, each with the material of its slot.
  void AddModelMesh(MeshRenderer& r, RenderFrame& frame) {
    const Mat4 world = WorldOf(r.transform());
    const auto& prims = r.mesh.model->meshes[static_cast<std::size_t>(r.mesh.part)].primitives;
    for (std::size_t i = 0; i < prims.size(); ++i) {
      DrawItem d;
      Surface(r, i, d);
      d.shape = Shape::Mesh;
      d.mesh = &prims[i];
      d.model = world;
      frame.items.push_back(std::move(d));
    }
  }

  // What slot `slot` of the renderer's materials draws: colour, texture, emission, surface.
  static void Surface(const Renderer& r, std::size_t slot, DrawItem& d) {
    if (slot >= r.sharedMaterials.size()) {
      d.color = {1, 0, 1, 1};  // no material: the usual magenta
      return;
    }
    // Most renderers draw their shared material as it is: read it in place rather than copy it
    // (a copy of its property maps per renderer and frame).
    const Material* shared = r.sharedMaterials[slot].get();
    Material resolved;
    if (!shared || r.HasPropertyBlock()) {
      resolved = r.Resolved(slot);
      shared = &resolved;
    }
    const Material& m = *shared;
    d.color = m.HasProperty("_Color") ? m.color() : Color::White();
    if (m.colors().count("_EmissionColor") && (m.IsKeywordEnabled("_EMISSION") || m.keywords().empty()))
      d.emission = m.GetColor("_EmissionColor");
    if (auto tex = m.mainTexture()) {
      d.texture = tex->file.empty() && tex->width <= 1 ? std::string() : tex->name;
      const Vec2 off = m.mainTextureOffset(), sc = m.GetTextureScale("_MainTex");
      d.texOffsetX = off.x;
      d.texOffsetY = off.y;
      d.texScaleX = sc.x;
      d.texScaleY = sc.y;
    }
    d.smoothness = std::clamp(m.floats().count("_Smoothness") ? m.GetFloat("_Smoothness") : m.GetFloat("_Glossiness"), 0.0f, 1.0f);
    d.metallic = std::clamp(m.GetFloat("_Metallic"), 0.0f, 1.0f);
    d.wetness = std::clamp(m.GetFloat("_Wetness"), 0.0f, 1.0f);
    d.transparent = m.GetFloat("_Mode") >= kTransparentMode;
  }

  void Add(MeshRenderer& r, RenderFrame& frame) {
    if (r.mesh.kind == MeshShapeKind::Model && r.mesh.model) {
      AddModelMesh(r, frame);
      return;
    }
    if (r.sharedMaterials.empty() && !r.sharedMaterial()) {
      DrawItem d;
      d.shape = ShapeOf(r.mesh.kind);
      d.model = WorldOf(r.transform()) * ShapeMatrix(r.mesh);
      d.color = {1, 0, 1, 1};  // no material: the usual magenta
      frame.items.push_back(d);
      return;
    }
    DrawItem d;
    Surface(r, 0, d);
    d.shape = ShapeOf(r.mesh.kind);
    d.model = WorldOf(r.transform()) * ShapeMatrix(r.mesh);
    if (r.mesh.kind == MeshShapeKind::Terrain) {
      HeightFieldData hf;
      hf.heights = r.mesh.heights;
      hf.columns = r.mesh.resolutionX;
      hf.rows = r.mesh.resolutionZ;
      // The patch keeps its mesh while its heights stay the same.
      std::size_t h = std::hash<std::size_t>{}(hf.heights.size());
      for (float v : hf.heights) h = h * 31 + std::hash<float>{}(v);
      hf.version = h;
      d.heightFieldId = static_cast<int>(frame.heightFields.size());
      frame.heightFields.push_back(std::move(hf));
    }
    frame.items.push_back(std::move(d));
  }

  std::vector<Light*> lights_;
  struct PoolKey {
    Vec3 at, dir;
    bool operator<(const PoolKey& o) const {
      const float a[6] = {at.x, at.y, at.z, dir.x, dir.y, dir.z}, b[6] = {o.at.x, o.at.y, o.at.z, o.dir.x, o.dir.y, o.dir.z};
      return std::lexicographical_compare(a, a + 6, b, b + 6);
    }
  };
  std::map<PoolKey, std::optional<std::pair<Vec3, Vec3>>> poolCache_;
  Texture source_{"camera image"}, destination_{"effect image"};
#endif
};

const bool registered = RegisterBridge("scene", [] { return std::make_unique<SceneBridge>(); });

}  // namespace
}  // namespace truck::render
