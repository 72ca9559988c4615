// The sun's shadow map of SceneRenderer: which items cast into it and the depth pass.
#include <algorithm>
#include <cmath>

#include "render/SceneRenderer.h"

namespace truck::render {

ShadowRegion SceneRenderer::ShadowRegionFor(const CameraView& cam, const Vec3& lightDir) {
  // Most of the square ahead of the camera, where the view goes; a little behind it for a
  // camera looking down or back at a truck.
  Vec3 ahead = cam.rotation.Rotate(Vec3::Forward());
  ahead.y = 0;
  ahead = ahead.Length() > 1e-3f ? ahead.Normalized() : Vec3{};
  return FitShadowRegion(cam.position + ahead * kShadowAhead, lightDir, kShadowHalfSize, kShadowDepthRange,
                         kShadowMapSize);
}

bool SceneRenderer::CastsIntoMap(const DrawItem& d, const View& view, const Vec3& centre, float radius) {
  // The ground and big flat surfaces only receive; glass lets the light through.
  if (!d.castShadow || d.transparent || d.shape == Shape::Plane || d.shape == Shape::HeightField) return false;
  const float dist = (centre - view.cameraPos).Length();
  if (dist > kSmallCasterFrom) {
    if (radius < kSmallCasterRadius) return false;
    // A model's part that looks small from the camera casts a shadow smaller still: each kept
    // part is a draw call of its own in the depth pass.
    if (d.shape == Shape::Mesh && radius * view.pixelsPerUnit < kMinCasterPixels * dist) return false;
  }
  return view.shadow.Reaches(centre, radius);
}

void SceneRenderer::DrawShadowMap(const RenderFrame& frame, const View& view, int width, int height) {
  if (!view.shadows || shadowOrder_.empty()) return;
  const bool scissor = gl::IsEnabled(GL_SCISSOR_TEST);
  if (scissor) gl::Disable(GL_SCISSOR_TEST);
  shadowMap_->Begin();
  gl::UseProgram(depthProgram_);
  gl::UniformMatrix4fv(depthViewProj_, 1, GL_FALSE, view.shadow.viewProj.m);
  // The faces turned to the sun only: closed shapes cast the same shadow for half the fill. The
  // offset keeps a lit face from shadowing itself.
  gl::Enable(GL_CULL_FACE);
  gl::FrontFace(GL_CW);  // as in the camera's view: the light's clip space keeps the handedness
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(kShadowSlopeBias, kShadowDepthBias);
  boundVao_ = 0;
  auto same = [&](const ShadowCaster& a, const ShadowCaster& b) {
    const DrawItem &x = frame.items[a.index], &y = frame.items[b.index];
    return x.shape == y.shape && x.heightFieldId == y.heightFieldId && x.mesh == y.mesh && a.level == b.level;
  };
  for (std::size_t start = 0; start < shadowOrder_.size();) {
    const ShadowCaster& head = shadowOrder_[start];
    const DrawItem& first = frame.items[head.index];
    std::size_t end = start + 1;
    while (end < shadowOrder_.size() && same(shadowOrder_[end], head)) ++end;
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
  gl::BindVertexArray(0);
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::Enable(GL_CULL_FACE);
  shadowMap_->End(width, height);
  if (scissor) gl::Enable(GL_SCISSOR_TEST);
}

}  // namespace truck::render
