#pragma once
// Draws a RenderFrame: every item instanced by mesh and texture, lit by one directional light
// whose shadows come from a shadow map around the camera, up to eight point and spot lights and
// an ambient term, glossy and wet surfaces mirroring the sky, with linear distance fog; then the
// sky where nothing was drawn, the glass (transparent items) blended over both, and the rain
// over it all.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/Gl.h"
#include "render/HeightFieldLevels.h"
#include "render/RainRenderer.h"
#include "render/RenderFrame.h"
#include "render/ShadowMap.h"
#include "render/SkyRenderer.h"

namespace truck::render {

class TextureCache;

class SceneRenderer {
 public:
  // `textureDir` holds the sky face images (the same folder as the texture cache's).
  SceneRenderer(TextureCache& textures, const std::string& textureDir);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Draw(const RenderFrame& frame, int width, int height);
  // The frame's inset views (mirrors) over what Draw left, each a cheap pass: short draw
  // distance, no shadows, no glass or rain.
  void DrawInsets(const RenderFrame& frame, int width, int height);
  int lastDrawCalls() const { return drawCalls_; }
  // Items of the last frame left out because they lie outside the view.
  int lastCulled() const { return culled_; }
  long long lastTriangles() const { return triangles_; }
  // How far the main view's depth reaches: past the camera's far clip, the height-field ground
  // goes on to where the fog hides it, so the land meets the sky rather than ending in an edge;
  // objects still end at the far clip.
  static float GroundFar(const RenderFrame& frame);
  // Items drawn into the last frame's shadow map.
  int lastShadowCasters() const { return shadowCasters_; }
  int lastRainDrops() const { return rainDrops_; }
  // Items of the last frame lit per pixel (glossy, wet, or a big flat one near lamps).
  int lastPixelLit() const { return pixelLit_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    GLuint firstIndex = 0;  // into the index buffer, which models share
    GLint baseVertex = 0;
    std::uint64_t version = 0;
    float error = 0;  // a model level's: m in the model's space the surface strays from the full mesh
    bool flatColours = false;  // a model's: every face reads one place of its picture (a palette)
  };
  // One draw of a run that shares program, vertex array, winding and texture: the layout of
  // an indirect draw's command.
  struct DrawCommand {
    GLuint count, instanceCount, firstIndex;
    GLint baseVertex;
    GLuint baseInstance;
  };
  // Queues instances [first, first + count) of `mesh`; the queue goes out as one call.
  void QueueDraw(const GpuMesh& mesh, std::size_t first, std::size_t count);
  void FlushDraws();
  // Every model primitive the frame draws, in the shared buffers before the first draw.
  void UploadModelMeshes(const RenderFrame& frame);
  // The ranges of the shared model buffers holding the primitive and its coarser levels (full
  // detail first), added (not yet uploaded) when new.
  std::vector<GpuMesh>& ModelRanges(const ModelPrimitive& p);
  // The coarsest level of the primitive whose error, under the item's scale and `depth` m away,
  // stays within `allowed` (in m at distance 1 m: pixels / pixels per unit).
  int ModelLevel(const DrawItem& d, float depth, float allowed);
  void SyncModels();
  GLuint boundVao_ = 0;  // as last bound by the batches; 0 when unknown
  // Points the per-instance attributes of the bound vertex array at slot `firstInstance` on.
  static void PointInstances(std::size_t firstInstance);
  GpuMesh Upload(const MeshData& data);
  // Vertices as render::Vertex lays them out (8 floats each).
  GpuMesh Upload(const float* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);
  void Release(GpuMesh& m);
  GpuMesh& MeshFor(const DrawItem& item, const RenderFrame& frame, int lod);
  // A height field's meshes: one vertex array, an index range per detail level, and per block
  // the most each level strays from the samples (height units, never less than a finer level's).
  struct GroundMesh {
    GpuMesh levels[kHeightFieldLevels];
    std::vector<float> error[kHeightFieldLevels];
    int levelCount = 1, columns = 0, rows = 0;
    HeightFieldBlocks blocks;
    std::uint64_t version = 0;
  };
  // The item's height field, built when new or changed; null for other items.
  GroundMesh* GroundFor(const DrawItem& item, const RenderFrame& frame);
  GroundMesh BuildGround(const HeightFieldData& hf);
  // What every pass of one frame's view shares, worked out once from the frame.
  struct View {
    SkyGradient sky;
    float aspect = 1, nearZ = 0.3f, farZ = 1000;
    float groundFarZ = 1000;  // the height fields are drawn to here, objects to farZ
    Vec3 cameraPos, forward, lightDir;
    Vec3 shadowAhead;  // level, along the camera's view: where the shadow region lies from it
    Vec3 sides[4];  // frustum side planes, inward normals
    Mat4 viewProj;
    float pixelsPerUnit = 1;  // at distance 1 m
    Color ambient, ambientGround, fogColor;
    bool fog = false, shadows = false;
    ShadowRegion shadow;
    float fogScale = 0, lampWeight = 0;
    std::size_t lightCount = 0;
    float lightPos[32] = {}, lightSpot[32] = {}, lightTint[24] = {};
  };
  struct Keyed;
  // `toHorizon`: the ground reaches GroundFar (the main view; an inset keeps its short reach).
  View SetUpView(const RenderFrame& frame, const CameraView& cam, int width, int height, bool toHorizon = false);
  void GatherItems(const RenderFrame& frame, const View& view);
  void SortItems(const RenderFrame& frame);
  static bool SameBatch(const Keyed& a, const Keyed& b);
  // The height field's detail level for the view, by its nearest point's distance.
  int GroundLevel(const DrawItem& d, const RenderFrame& frame, const View& view);
  static bool LampsPerVertex(const DrawItem& d, const RenderFrame& frame, const View& view);
  // The item's bounding sphere in world space: centre and radius (m).
  static float Bounds(const DrawItem& d, Vec3& centre);
  void WriteInstances(const RenderFrame& frame, const View& view);
  void UseMeshProgram(int variant, const RenderFrame& frame, const View& view);
  void DrawBatches(const RenderFrame& frame, const View& view, std::size_t from, std::size_t to, int& current);
  void DrawTransparent(const RenderFrame& frame, const View& view, std::size_t from);
  void DrawPools(const RenderFrame& frame, const Mat4& viewProj, float weight);
  // The sun's shadow map: the casters near the camera drawn into it before the scene.
  void DrawShadowMap(const RenderFrame& frame, const View& view, int width, int height);
  static ShadowRegion ShadowRegionFor(const CameraView& cam, const Vec3& lightDir);
  static bool CastsIntoMap(const DrawItem& d, const View& view, const Vec3& centre, float radius);

  struct Keyed {
    int transparent;  // 1: blended, after the opaque scene and the sky
    int shadowed;     // 1: lies where the shadow map covers
    int pixel, textured, shape, lod, field;  // pixel: 0 per vertex, 1 fog per pixel, 2 lit per pixel
    std::uint64_t mesh;  // a model primitive's id, 0 for the shapes
    int mirrored;  // a negative scale turns the winding round
    const std::string* texture;
    float distance;
    std::size_t index;
    int last;  // 1: big enough to go after the rest of the opaque scene
  };
  struct ShadowCaster {
    std::size_t index;
    int level;  // a model's level of detail
    int moving = 1;  // 0: has kept its place, drawn into the still layer
    std::uint64_t key = 0;  // the caster where it stands, at its level
  };
  // Where each caster (by its renderer and mesh) stood, and for how many frames.
  struct CasterState {
    std::uint64_t place = 0;
    int still = 0;
    std::uint64_t seen = 0;  // the frame it was last a caster in
  };
  void SplitCasters(const RenderFrame& frame);
  void DrawCasters(const RenderFrame& frame, std::size_t from, std::size_t to);
  std::unordered_map<std::uint64_t, CasterState> casterStates_;
  std::uint64_t casterFrame_ = 0, stillKey_ = 0;
  bool stillValid_ = false;

  TextureCache& textures_;
  struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, ambientGround = -1,
          fogColor = -1, fog = -1, tex = -1, lightCount = -1, lightPos = -1, lightSpot = -1, lightTint = -1,
          skyTop = -1, skyHorizon = -1, skyGround = -1, reflection = -1, shadow = -1, shadowMatrix = -1,
          shadowMap = -1;
  };
  static constexpr int kVariants = 18;
  // Without shadows, then with: untextured, textured, palette: per vertex, fog per pixel, lit per pixel.
  MeshProgram programs_[kVariants];
  GLuint depthProgram_ = 0;
  GLint depthViewProj_ = -1;
  std::unique_ptr<ShadowMap> shadowMap_;
  GLuint poolProgram_ = 0;
  GLint poolViewProj_ = -1, poolModel_ = -1, poolColor_ = -1;
  SkyRenderer sky_;
  RainRenderer rain_;
  std::vector<Keyed> order_;
  std::vector<ShadowCaster> shadowOrder_;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::map<std::pair<Shape, int>, GpuMesh> shapes_;  // by shape and detail level
  std::map<int, GroundMesh> heightFields_;
  std::map<std::uint64_t, std::vector<GpuMesh>> modelMeshes_;  // by primitive id: its levels' ranges
  // Models' vertices and indices in one pair of buffers, so draws of different models need no
  // change of vertex array.
  GpuMesh models_;
  std::vector<float> modelVertices_;
  std::vector<std::uint32_t> modelIndices_;
  bool modelsDirty_ = false;
  std::vector<DrawCommand> pending_;
  GLuint indirectVbo_ = 0;
  std::vector<float> instanceData_;
  int drawCalls_ = 0, culled_ = 0, shadowCasters_ = 0, rainDrops_ = 0, pixelLit_ = 0;
  long long triangles_ = 0;
  long long unsent_ = 0;  // triangles queued since the rasteriser was last handed work
};

}  // namespace truck::render
