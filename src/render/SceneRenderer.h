#pragma once
// Draws a RenderFrame: every item instanced by mesh and texture, lit by one directional light and
// an ambient term, with linear distance fog; then the sky gradient where nothing was drawn.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/Gl.h"
#include "render/RenderFrame.h"

namespace truck::render {

class TextureCache;

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Draw(const RenderFrame& frame, int width, int height);
  int lastDrawCalls() const { return drawCalls_; }
  // Items of the last frame left out because they lie outside the view.
  int lastCulled() const { return culled_; }
  long long lastTriangles() const { return triangles_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
  };
  GpuMesh Upload(const MeshData& data);
  void Release(GpuMesh& m);
  GpuMesh& MeshFor(const DrawItem& item, const RenderFrame& frame, int lod);
  void DrawSky(const RenderFrame& frame, float aspect);

  TextureCache& textures_;
  struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1,
          fog = -1, tex = -1;
  };
  MeshProgram programs_[4];  // untextured, untextured with fog per pixel, textured, textured with it
  GLuint skyProgram_ = 0;
  GLuint instanceVbo_ = 0, skyVao_ = 0, skyVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::map<std::pair<Shape, int>, GpuMesh> shapes_;  // by shape and detail level
  std::map<int, GpuMesh> heightFields_;
  std::vector<float> instanceData_;
  int drawCalls_ = 0, culled_ = 0;
  long long triangles_ = 0;
  struct SkyUniforms {
    GLint forward, right, up, top, horizon, ground;
  } sky_{};
};

}  // namespace truck::render
