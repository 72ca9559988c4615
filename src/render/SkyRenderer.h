#pragma once
// The sky, drawn last behind everything as one screen triangle: a gradient, or six face images
// (one sky or two mixed). Face images live in one texture array per set of faces, with their
// average colours kept for the reflections, the ambient light and the fog.
#include <map>
#include <set>
#include <string>

#include "render/Gl.h"
#include "render/RenderFrame.h"

namespace truck::render {

class SkyRenderer {
 public:
  explicit SkyRenderer(std::string textureDir);
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // The gradient the frame's sky stands for: the given one, or the faces' averages.
  SkyGradient Summary(const RenderFrame& frame);
  void Draw(const RenderFrame& frame, float aspect);

 private:
  struct FaceSet {
    GLuint texture = 0;  // 2D array, 6 layers
    SkyGradient summary;
  };
  const FaceSet& Faces(const std::string (&names)[6]);

  std::string dir_;
  std::map<std::string, FaceSet> sets_;  // by the joined face names
  std::set<std::string> reported_;       // faces that failed to load, warned about once
  GLuint gradientProgram_ = 0, facesProgram_ = 0, vao_ = 0, vbo_ = 0;
  struct Uniforms {
    GLint forward = -1, right = -1, up = -1, top = -1, horizon = -1, ground = -1;
    GLint facesA = -1, facesB = -1, blend = -1, mode = -1, tint = -1, rotation = -1, invert = -1;
  } g_, f_;
};

}  // namespace truck::render
