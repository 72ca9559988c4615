#pragma once
// A camera's image effect as a full-screen pass: the scene is drawn into an offscreen colour and
// depth image, which one screen triangle then draws onto the window through the effect.
#include "render/Gl.h"
#include "render/RenderFrame.h"

namespace truck::render {

class ImagePassRenderer {
 public:
  ImagePassRenderer();
  ~ImagePassRenderer();
  ImagePassRenderer(const ImagePassRenderer&) = delete;
  ImagePassRenderer& operator=(const ImagePassRenderer&) = delete;

  // Sends the scene's drawing to the offscreen image; false when that cannot be made (the
  // scene is then drawn straight to the window).
  bool Begin(int width, int height);
  // Draws the image onto the window through the pass. `depthFar`: where the scene's depth
  // buffer ends (m), which may lie past the camera's far clip.
  void End(const ImagePass& pass, const CameraView& camera, float depthFar);

 private:
  void Resize(int width, int height);
  GLuint fbo_ = 0, color_ = 0, depth_ = 0, program_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
  bool complete_ = false;
  struct {
    GLint color, depth, texel, sharpness, vibrance, brightness, contrast, edge, edgeSmooth, depthFade, nearFar;
  } u_{};
};

}  // namespace truck::render
