/*
 * Fits an orthographic box along the light around a point, and owns two equally sized depth
 * textures to draw casters into. The region's drawing and lookup matrices come from the same
 * snapped centre, so they agree on where a texel lies. A pass is a Begin call, the draws, then
 * End; both kinds of pass share one saved framebuffer, so they must not be nested. The moving pass
 * starts from a copy of the still layer, which must hold valid depth by then.
 */
#include "render/ShadowMap.h"

#include <cmath>

namespace truck::render {

bool ShadowRegion::Reaches(const Vec3& at, float radius) const {
  const Vec3 rel = at - centre;
  // Measured in the light's own axes. Growing the box by the radius may accept a sphere just off a
  // corner, but never drops one that overlaps the box.
  return std::abs(Dot(rel, right)) < halfSize + radius && std::abs(Dot(rel, up)) < halfSize + radius &&
         std::abs(Dot(rel, along)) < depthRange + radius;
}

ShadowRegion FitShadowRegion(const Vec3& centre, const Vec3& lightDir, float halfSize, float depthRange, int size) {
  ShadowRegion r;
  r.along = lightDir.Normalized();
  // A light within about 8 degrees of vertical is nearly parallel to the y axis, and their cross
  // product would shrink towards zero; z takes over as reference there.
  const Vec3 ref = std::abs(r.along.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  r.right = Cross(ref, r.along).Normalized();
  r.up = Cross(r.along, r.right);
  r.halfSize = halfSize;
  r.depthRange = depthRange;
  // Snap the centre across the light to whole texels.
  const float texel = 2 * halfSize / static_cast<float>(size);
  // With 60 m and 1024 px a texel is about 0.117 m, so 10 m along `right` snaps down to 85 texels,
  // 9.96 m. Depth is left unsnapped, as it does not move the texel grid.
  const float x = std::floor(Dot(centre, r.right) / texel) * texel, y = std::floor(Dot(centre, r.up) / texel) * texel;
  const float z = Dot(centre, r.along);
  r.centre = r.right * x + r.up * y + r.along * z;
  // Rows of the world-to-clip matrix: x and y across the square, z along the light, all to [-1, 1].
  auto row = [&](Mat4& m, int i, const Vec3& axis, float scale, float offset) {
    m.at(i, 0) = axis.x * scale;
    m.at(i, 1) = axis.y * scale;
    m.at(i, 2) = axis.z * scale;
    m.at(i, 3) = offset;
  };
  Mat4& vp = r.viewProj;
  row(vp, 0, r.right, 1 / halfSize, -x / halfSize);
  row(vp, 1, r.up, 1 / halfSize, -y / halfSize);
  row(vp, 2, r.along, 1 / depthRange, -z / depthRange);
  vp.at(3, 0) = vp.at(3, 1) = vp.at(3, 2) = 0;
  vp.at(3, 3) = 1;
  // The same to [0, 1] for looking up.
  Mat4& lk = r.lookup;
  // The centre lands on 0.5, and a point `halfSize` to its right on 1.
  row(lk, 0, r.right, 0.5f / halfSize, 0.5f - 0.5f * x / halfSize);
  row(lk, 1, r.up, 0.5f / halfSize, 0.5f - 0.5f * y / halfSize);
  row(lk, 2, r.along, 0.5f / depthRange, 0.5f - 0.5f * z / depthRange);
  lk.at(3, 0) = lk.at(3, 1) = lk.at(3, 2) = 0;
  lk.at(3, 3) = 1;
  return r;
}

ShadowMap::ShadowMap(int size) : size_(size) {
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  depth_ = MakeLayer(fbo_);
  still_ = MakeLayer(stillFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
}

GLuint ShadowMap::MakeLayer(GLuint& fbo) {
  GLuint depth = 0;
  gl::GenTextures(1, &depth);
  gl::BindTexture(GL_TEXTURE_2D, depth);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler and filtered: each lookup is already a 2x2 blend of pass and fail.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes, meaning lit, where the receiver is no farther along the light than the stored
  // depth.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  // With no colour attachment, colour output is switched off for this framebuffer.
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  return depth;
}

ShadowMap::~ShadowMap() {
  gl::DeleteFramebuffers(1, &fbo_);
  gl::DeleteFramebuffers(1, &stillFbo_);
  gl::DeleteTextures(1, &depth_);
  gl::DeleteTextures(1, &still_);
}

void ShadowMap::Bind(GLuint fbo) {
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::Viewport(0, 0, size_, size_);
  // Clearing depth obeys the depth mask, so a mask left off would keep the old contents.
  gl::DepthMask(GL_TRUE);
}

void ShadowMap::BeginStill() {
  Bind(stillFbo_);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginMoving() {
  Bind(fbo_);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
  // Overwrites the whole map, so no clear is needed. The scissor test would clip this copy;
  // DrawShadowMap turns it off beforehand.
  gl::BlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void ShadowMap::End(int width, int height) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
  // The viewport is not saved by Bind, so the caller passes the size to return to.
  gl::Viewport(0, 0, width, height);
}

}  // namespace truck::render
