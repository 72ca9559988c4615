/*
 * Copies the window's colour pixels into an offscreen texture and back with framebuffer blits, so
 * a still scene costs one copy per frame; depth is not kept.
 */
#include "render/ScenePicture.h"

namespace truck::render {

ScenePicture::~ScenePicture() {
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (color_) gl::DeleteTextures(1, &color_);
}

void ScenePicture::Keep(int width, int height) {
  // Cleared first, so an early return below leaves Show() doing nothing instead of showing an old
  // picture.
  kept_ = false;
  if (width <= 0 || height <= 0) return;
  if (!fbo_) {
    gl::GenFramebuffers(1, &fbo_);
    gl::GenTextures(1, &color_);
  }
  // The size starts at 0 x 0, so the first call always allocates; later calls of equal size reuse
  // the texture.
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    gl::BindTexture(GL_TEXTURE_2D, color_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Forgetting the size makes the next call try the allocation again.
      width_ = height_ = 0;
      return;
    }
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  kept_ = true;
}

void ScenePicture::Show() const {
  if (!kept_) return;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Copies at the kept size without scaling, so Has() should first confirm the window still
  // matches.
  gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace truck::render
