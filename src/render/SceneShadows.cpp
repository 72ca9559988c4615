// The sun's shadow map of SceneRenderer: which items cast into it and the depth pass. What stands
// still is drawn into a layer kept while it and the region stay the same; only what moves is
// drawn every frame, over a copy of that layer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "render/SceneRenderer.h"

namespace truck::render {

namespace {
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}
std::uint64_t HashOf(const void* data, std::size_t bytes) {
  return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), bytes));
}
}  // namespace

ShadowRegion SceneRenderer::ShadowRegionFor(const CameraView& cam, const Vec3& lightDir) {
  // Most of the square ahead of the camera, where the view goes; a little behind it for a
  // camera looking down or back at a truck. It moves in steps, so the still layer is redrawn
  // only every few metres of travel.
  Vec3 ahead = cam.rotation.Rotate(Vec3::Forward());
  ahead.y = 0;
  ahead = ahead.Length() > 1e-3f ? ahead.Normalized() : Vec3{};
  Vec3 centre = cam.position + ahead * kShadowAhead;
  centre.x = std::round(centre.x / kShadowRegionStep) * kShadowRegionStep;
  centre.y = std::round(centre.y / kShadowRegionStep) * kShadowRegionStep;
  centre.z = std::round(centre.z / kShadowRegionStep) * kShadowRegionStep;
  return FitShadowRegion(centre, lightDir, kShadowHalfSize, kShadowDepthRange, kShadowMapSize);
}

bool SceneRenderer::CastsIntoMap(const DrawItem& d, const View& view, const Vec3& centre, float radius) {
  // The ground and big flat surfaces only receive; glass lets the light through.
  if (!d.castShadow || d.transparent || d.shape == Shape::Plane || d.shape == Shape::HeightField) return false;
  // Small casters are left out by their distance from where the camera stood when the region
  // last moved, so the set stays the same between its steps.
  const Vec3 anchor = view.shadow.centre - view.shadowAhead * kShadowAhead;
  const float dist = (centre - anchor).Length();
  if (dist > kSmallCasterFrom) {
    if (radius < kSmallCasterRadius) return false;
    // A model's part that looks small from the camera casts a shadow smaller still: each kept
    // part is a draw call of its own in the depth pass.
    if (d.shape == Shape::Mesh && radius * view.pixelsPerUnit < kMinCasterPixels * dist) return false;
  }
  return view.shadow.Reaches(centre, radius);
}

// Which casters have kept their place for a while; the others are drawn every frame. Sorted
// still first, so each part is one run of the shadow instances.
void SceneRenderer::SplitCasters(const RenderFrame& frame) {
  if (shadowOrder_.empty()) return;  // a view without shadows (a mirror) does not count
  ++casterFrame_;
  for (ShadowCaster& c : shadowOrder_) {
    const DrawItem& d = frame.items[c.index];
    if (!d.source) {
      c.moving = 1;
      continue;
    }
    const std::uint64_t key = Mix(reinterpret_cast<std::uintptr_t>(d.source)) ^ Mix((d.mesh ? d.mesh->id : 0) + 1);
    const std::uint64_t place = HashOf(d.model.m, sizeof d.model.m);
    CasterState& s = casterStates_[key];
    s.still = s.place == place ? s.still + 1 : 0;
    s.place = place;
    s.seen = casterFrame_;
    c.moving = s.still < kStillFrames ? 1 : 0;
    c.key = Mix(key ^ place) + static_cast<std::uint64_t>(c.level);
  }
  if (casterFrame_ % 256 == 0)
    std::erase_if(casterStates_, [&](const auto& e) { return e.second.seen + 256 < casterFrame_; });
}

void SceneRenderer::DrawCasters(const RenderFrame& frame, std::size_t from, std::size_t to) {
  boundVao_ = 0;
  auto same = [&](const ShadowCaster& a, const ShadowCaster& b) {
    const DrawItem &x = frame.items[a.index], &y = frame.items[b.index];
    return x.shape == y.shape && x.heightFieldId == y.heightFieldId && x.mesh == y.mesh && a.level == b.level;
  };
  for (std::size_t start = from; start < to;) {
    const ShadowCaster& head = shadowOrder_[start];
    const DrawItem& first = frame.items[head.index];
    std::size_t end = start + 1;
    while (end < to && same(shadowOrder_[end], head)) ++end;
    // Shapes: their coarse mesh; models: the level chosen for the map.
    GpuMesh& mesh = MeshFor(first, frame, first.shape == Shape::Mesh ? head.level : 1);
    if (mesh.vao != boundVao_) {
      FlushDraws();
      gl::BindVertexArray(boundVao_ = mesh.vao);
    }
    QueueDraw(mesh, order_.size() + start, end - start);
    start = end;
  }
  FlushDraws();
}

void SceneRenderer::DrawShadowMap(const RenderFrame& frame, const View& view, int width, int height) {
  if (!view.shadows || shadowOrder_.empty()) return;
  const std::size_t firstMoving = static_cast<std::size_t>(
      std::find_if(shadowOrder_.begin(), shadowOrder_.end(), [](const ShadowCaster& c) { return c.moving; }) -
      shadowOrder_.begin());
  // The still layer's content: the region, the light and every still caster where it stands.
  std::uint64_t still = HashOf(view.shadow.viewProj.m, sizeof view.shadow.viewProj.m);
  for (std::size_t k = 0; k < firstMoving; ++k) still += shadowOrder_[k].key;
  const bool redrawStill = !stillValid_ || still != stillKey_;
  const bool moving = firstMoving < shadowOrder_.size();
  if (!redrawStill && !moving) {
    shadowMap_->ReadStill(true);
    return;
  }
  const bool scissor = gl::IsEnabled(GL_SCISSOR_TEST);
  if (scissor) gl::Disable(GL_SCISSOR_TEST);
  gl::UseProgram(depthProgram_);
  gl::UniformMatrix4fv(depthViewProj_, 1, GL_FALSE, view.shadow.viewProj.m);
  // The faces turned to the sun only: closed shapes cast the same shadow for half the fill. The
  // offset keeps a lit face from shadowing itself.
  gl::Enable(GL_CULL_FACE);
  gl::FrontFace(GL_CW);  // as in the camera's view: the light's clip space keeps the handedness
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(kShadowSlopeBias, kShadowDepthBias);
  if (redrawStill) {
    shadowMap_->BeginStill();
    DrawCasters(frame, 0, firstMoving);
    shadowMap_->End(width, height);
    stillKey_ = still;
    stillValid_ = true;
  }
  shadowMap_->ReadStill(!moving);
  if (moving) {
    shadowMap_->BeginMoving();
    DrawCasters(frame, firstMoving, shadowOrder_.size());
    shadowMap_->End(width, height);
  }
  gl::BindVertexArray(0);
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::Enable(GL_CULL_FACE);
  if (scissor) gl::Enable(GL_SCISSOR_TEST);
}

}  // namespace truck::render
