#pragma once
// The scene's picture kept while it stands still (behind a pause or level-end panel): drawn once,
// copied aside, then copied back each frame instead of drawing the scene again.
#include "render/Gl.h"

namespace truck::render {

class ScenePicture {
 public:
  ScenePicture() = default;
  ~ScenePicture();
  ScenePicture(const ScenePicture&) = delete;
  ScenePicture& operator=(const ScenePicture&) = delete;

  // Whether a picture of that size is kept.
  bool Has(int width, int height) const { return kept_ && width == width_ && height == height_; }
  // Copies the window's current picture (the scene just drawn, before the UI).
  void Keep(int width, int height);
  // Copies the kept picture onto the window.
  void Show() const;
  void Forget() { kept_ = false; }

 private:
  GLuint fbo_ = 0, color_ = 0;
  int width_ = 0, height_ = 0;
  bool kept_ = false;
};

}  // namespace truck::render
