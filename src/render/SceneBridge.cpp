// The scene as the renderer draws it: the camera that renders to the screen, the directional
// light, ambient, fog and sky from the scene's render settings, and every active mesh renderer
// with its resolved material (main colour, main texture with offset and scale, emission).
// Until the rendering data is part of the build, the vehicle camera rig and the physics shapes
// stand in, so driving can be seen.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Physics.h"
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
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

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
}
#endif

class SceneBridge : public Bridge {
 public:
  void CollectScene(Runtime& rt, RenderFrame& frame) override {
#if TRUCK_HAS_RENDERING_DATA
    RenderState& state = RenderState::Of(rt);
    const RenderSettingsState& rs = state.settings;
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
    }
    Sky(rs, frame);
    if (shown && shown->clearFlags == CameraClearFlags::SolidColor)
      frame.sky.top = frame.sky.horizon = frame.sky.ground = shown->backgroundColor;
    frame.lighting.ambient = Scaled(rs.ambientLight, rs.ambientIntensity);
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
    Light* sun = rs.sun.get();
    bool haveRenderers = false;
    for (const auto& root : rt.roots())
      Walk(*root, [&](GameObject& o) {
        for (Light* l : o.GetComponents<Light>())
          if (!sun && l->enabled() && l->type == LightType::Directional) sun = l;
        for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
          if (!r->enabled()) continue;
          haveRenderers = true;
          Add(*r, frame);
        }
      });
    if (sun && sun->IsActiveAndEnabled()) {
      frame.lighting.lightDirection = sun->transform().forward();
      frame.lighting.lightColor = sun->color;
      frame.lighting.lightIntensity = sun->intensity;
    } else {
      frame.lighting.lightEnabled = false;
    }
    if (!shown) RigCameraFallback(frame);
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
  void Add(MeshRenderer& r, RenderFrame& frame) {
    if (r.sharedMaterials.empty() && !r.sharedMaterial()) {
      DrawItem d;
      d.shape = ShapeOf(r.mesh.kind);
      d.model = WorldOf(r.transform()) * ShapeMatrix(r.mesh);
      d.color = {1, 0, 1, 1};  // no material: the usual magenta
      frame.items.push_back(d);
      return;
    }
    const Material m = r.Resolved(0);
    DrawItem d;
    d.shape = ShapeOf(r.mesh.kind);
    d.model = WorldOf(r.transform()) * ShapeMatrix(r.mesh);
    d.color = m.HasProperty("_Color") ? m.color() : Color::White();
    if (m.colors().count("_EmissionColor") && (m.IsKeywordEnabled("_EMISSION") || m.keywords().empty()))
      d.emission = m.GetColor("_EmissionColor");
    if (auto tex = m.mainTexture()) {
      d.texture = tex->name;
      const Vec2 off = m.mainTextureOffset(), sc = m.GetTextureScale("_MainTex");
      d.texOffsetX = off.x;
      d.texOffsetY = off.y;
      d.texScaleX = sc.x;
      d.texScaleY = sc.y;
    }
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
#endif
};

const bool registered = RegisterBridge("scene", [] { return std::make_unique<SceneBridge>(); });

}  // namespace
}  // namespace truck::render
