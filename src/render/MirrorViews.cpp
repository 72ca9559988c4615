// Rear-view mirrors: an active camera that renders to part of the screen (the truck's
// `MirrorCam`) shows, for each of the truck's `LeftMirror` / `RightMirror` objects that is
// switched on, the view back along that side of the truck, mirrored, in its half of the
// camera's rectangle. A partial-screen camera without such mirrors shows its own view there.
// The renderer draws these after the scene as cheap passes of their own.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "render/Bridges.h"
#include "render/SceneRenderer.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

constexpr float kInsetFarClip = 150;   // m: the mirrors' draw distance
constexpr float kMirrorOutset = 0.35f;  // m: the eye sits this far outboard of the mirror's mount
constexpr float kMirrorToeOut = 10;     // degrees the view turns away from the truck's side
constexpr float kInsetGap = 0.01f;      // screen widths between the two mirrors' pictures
constexpr int kInsetBorder = 2;         // px of dark frame round each picture

GameObject* FindNamed(GameObject& o, const std::string& name) {
  for (const auto& ch : o.children()) {
    if (ch->IsDestroyed()) continue;
    if (ch->name() == name) return ch.get();
    if (GameObject* found = FindNamed(*ch, name)) return found;
  }
  return nullptr;
}

bool PartialScreen(const Camera& c) {
  return !c.targetTexture && (c.viewportWidth < 1 || c.viewportHeight < 1) && c.IsActiveAndEnabled();
}

class MirrorBridge : public Bridge {
 public:
  void CollectScene(Runtime&, RenderFrame& frame) override {
    for (Camera* c : Camera::allCameras()) {
      if (!PartialScreen(*c)) continue;
      GameObject* truck = c->gameObject().parent();
      GameObject* left = truck ? FindNamed(*truck, "LeftMirror") : nullptr;
      GameObject* right = truck ? FindNamed(*truck, "RightMirror") : nullptr;
      CameraView own;
      own.valid = true;
      own.position = c->transform().position();
      own.rotation = c->transform().rotation();
      own.fieldOfView = c->fieldOfView;
      own.nearClip = c->nearClipPlane;
      own.farClip = c->farClipPlane;
      if (!left && !right) {
        frame.insets.push_back({own, c->viewportX, c->viewportY, c->viewportWidth, c->viewportHeight});
        continue;
      }
      const float half = c->viewportWidth / 2;
      if (left && left->activeInHierarchy())
        frame.insets.push_back({SideView(own, *truck, *left, -1), c->viewportX, c->viewportY, half - kInsetGap / 2,
                                c->viewportHeight});
      if (right && right->activeInHierarchy())
        frame.insets.push_back({SideView(own, *truck, *right, 1), c->viewportX + half + kInsetGap / 2, c->viewportY,
                                half - kInsetGap / 2, c->viewportHeight});
    }
  }

 private:
  // Looking back from outboard of the mirror on `side` (-1 left, 1 right), turned a little away.
  static CameraView SideView(CameraView v, const GameObject& truck, const GameObject& mirror, int side) {
    const Quat body = truck.transform().rotation();
    v.position = mirror.transform().position() + body.Rotate(Vec3::Right()) * (side * kMirrorOutset);
    v.rotation = body * Quat::Euler(0, 180 - side * kMirrorToeOut, 0);
    return v;
  }
};

const bool registered = RegisterBridge("mirrors", [] { return std::make_unique<MirrorBridge>(); });

}  // namespace

void SceneRenderer::DrawInsets(const RenderFrame& frame, int width, int height) {
  if (frame.insets.empty() || !frame.camera.valid) return;
  gl::Enable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  for (const InsetView& inset : frame.insets) {
    const int x = static_cast<int>(std::lround(inset.x * width)), y = static_cast<int>(std::lround(inset.y * height));
    const int w = static_cast<int>(std::lround(inset.w * width)), h = static_cast<int>(std::lround(inset.h * height));
    if (w <= 2 * kInsetBorder || h <= 2 * kInsetBorder) continue;
    gl::Scissor(x, y, w, h);
    gl::ClearColor(0.05f, 0.05f, 0.06f, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    const int ix = x + kInsetBorder, iy = y + kInsetBorder, iw = w - 2 * kInsetBorder, ih = h - 2 * kInsetBorder;
    gl::Viewport(ix, iy, iw, ih);
    gl::Scissor(ix, iy, iw, ih);
    CameraView cam = inset.camera;
    cam.farClip = std::min(cam.farClip, kInsetFarClip);
    View view = SetUpView(frame, cam, iw, ih);
    view.shadows = false;  // the sun's map covers the main view only
    // A mirror's picture is reversed left to right, which turns every triangle's winding round.
    view.viewProj = Mat4::TRS({0, 0, 0}, Quat::Identity(), {-1, 1, 1}) * view.viewProj;
    gl::ClearColor(view.sky.horizon.r, view.sky.horizon.g, view.sky.horizon.b, 1);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    GatherItems(frame, view);
    SortItems(frame);
    for (Keyed& k : order_) k.mirrored ^= 1;
    WriteInstances(frame, view);
    UploadModelMeshes(frame);
    const std::size_t opaque = static_cast<std::size_t>(
        std::find_if(order_.begin(), order_.end(), [](const Keyed& k) { return k.transparent != 0; }) - order_.begin());
    int current = -1;
    DrawBatches(frame, view, 0, opaque, current);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::FrontFace(GL_CW);
  gl::Viewport(0, 0, width, height);
}

}  // namespace truck::render
