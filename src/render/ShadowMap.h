#pragma once
// The sun's shadow map: the depth of what the sun sees in a square region around the camera,
// seen straight along the light, which the scene's shaders compare against to leave the sun's
// light out where something lies between.
#include "platform/Math.h"
#include "render/Gl.h"
#include "render/Mat4.h"

namespace truck::render {

// Sizes for llvmpipe: one map over what the camera sees nearby.
constexpr int kShadowMapSize = 1024;         // px per side
constexpr float kShadowHalfSize = 60;        // m, half the side of the square the map covers
constexpr float kShadowAhead = 35;           // m the square's centre lies ahead of the camera
constexpr float kShadowDepthRange = 150;     // m either side of the centre along the light
constexpr float kShadowRegionStep = 4;       // m: the region follows the camera in steps of this
constexpr int kStillFrames = 8;              // frames a caster must keep its place to join the still layer
constexpr float kShadowNormalOffset = 1.0f;  // texels a receiver is moved along its normal
constexpr float kShadowSlopeBias = 2.0f;     // polygon offset of the casters: slope factor
constexpr float kShadowDepthBias = 4.0f;     // and units
// Casters smaller than this (m, bounding radius) beyond kSmallCasterFrom (m) are left out.
constexpr float kSmallCasterRadius = 0.25f;
constexpr float kSmallCasterFrom = 40;
// And beyond it, a model's parts under this radius on screen (px).
constexpr float kMinCasterPixels = 10;

// Where the map lies: an orthographic view along the light over a square around `centre`.
struct ShadowRegion {
  Mat4 viewProj;        // world to the light's clip space
  Mat4 lookup;          // world to map coordinates: xy in [0, 1], z the depth to compare
  Vec3 centre, right, up, along;  // along: the direction the light travels
  float halfSize = 0;   // m, half the square's side
  float depthRange = 0; // m, either side of the centre along the light

  // Whether a sphere may cast into the map.
  bool Reaches(const Vec3& at, float radius) const;
};

// A region `halfSize` m around `centre` for light travelling along `lightDir`, its centre moved
// in whole texels of a `size` px map so the shadow edges stay put while the camera moves.
ShadowRegion FitShadowRegion(const Vec3& centre, const Vec3& lightDir, float halfSize, float depthRange, int size);

class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Two layers: what stands still, kept from frame to frame while it and the region stay the
  // same, and the map the scene reads, that layer with what moves drawn over it.
  // Binds the still layer as the target, cleared; `End` goes back to the framebuffer bound before.
  void BeginStill();
  // Binds the map as the target, starting from the still layer.
  void BeginMoving();
  void End(int width, int height);
  // The map to read: the still layer itself when nothing moving was drawn over it this frame.
  GLuint texture() const { return readStill_ ? still_ : depth_; }
  void ReadStill(bool still) { readStill_ = still; }
  int size() const { return size_; }

 private:
  GLuint MakeLayer(GLuint& fbo);
  void Bind(GLuint fbo);
  int size_;
  GLuint fbo_ = 0, depth_ = 0, stillFbo_ = 0, still_ = 0;
  GLint previous_ = 0;
  bool readStill_ = false;
};

}  // namespace truck::render
