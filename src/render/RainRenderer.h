#pragma once
// Rain as falling streaks: every drop is worked out in the vertex shader from its index and the
// time, so no drop is stored anywhere; drops sit in a box that repeats around the camera.
#include "render/Gl.h"
#include "render/Mat4.h"
#include "render/RenderFrame.h"

namespace truck::render {

class RainRenderer {
 public:
  RainRenderer();
  ~RainRenderer();
  RainRenderer(const RainRenderer&) = delete;
  RainRenderer& operator=(const RainRenderer&) = delete;

  // After the opaque scene, blended over it; returns the drops drawn.
  int Draw(const RenderFrame& frame, const Mat4& viewProj);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint viewProj_ = -1, camera_ = -1, top_ = -1, size_ = -1, time_ = -1, color_ = -1;
};

}  // namespace truck::render
