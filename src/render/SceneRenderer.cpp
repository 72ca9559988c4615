#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/ModelLods.h"
#include "render/Shader.h"
#include "render/TextureCache.h"

namespace truck::render {
namespace {

// Lighting is worked out per vertex for most items: llvmpipe's fragment stage is what a 720p
// frame pays for, and flat-sided primitives lose nothing by it. Big items such as a ground plane,
// whose corners may lie far beyond the fog while its middle is near, get their fog per pixel
// (PIXEL_FOG). Glossy and wet items get everything per pixel (PIXEL_LIT): a highlight and a
// mirrored sky need the view direction per pixel. Point and spot lights light small items per
// vertex; on big ones, whose few vertices would smear a lamp over a whole face, a lamp shows as
// the pool drawn where it meets the surface (a loop over the lamps for every pixel of the ground
// would cost more than the rest of the frame). Every varying costs triangle setup and
// interpolation, so the vertex variants carry just one colour and the fog term.
const char* kMeshCommon = R"(
#if defined(PIXEL_FOG) || defined(PIXEL_LIT)
#define PIXEL 1
#endif
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform vec2 uFog;  // fog factor = distance * x + y, before clamping
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz, range
uniform vec4 uLightSpot[8];   // direction, cosine of the half cone (-1: a point light)
uniform vec3 uLightTint[8];   // colour times intensity
uniform vec4 uShadow;  // z: normal offset (m) of the shadow lookup
vec3 localLights(vec3 p, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPos[i].xyz - p;
    float dist2 = dot(d, d);
    // Out of reach: most of the screen for most lamps, and whole blocks of pixels skip the rest.
    if (dist2 >= uLightPos[i].w * uLightPos[i].w) continue;
    float dist = sqrt(dist2);
    vec3 l = d / max(dist, 1e-4);
    float fall = 1.0 - dist / uLightPos[i].w;
    float cone = uLightSpot[i].w > -1.0
        ? smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.35), dot(-l, uLightSpot[i].xyz)) : 1.0;
    sum += uLightTint[i] * (fall * fall * cone * max(dot(n, l), 0.0));
  }
  return sum;
}
// Hemisphere ambient: faces turned to the sky get the sky's term, faces to the ground less.
vec3 ambientFor(vec3 n) { return mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5); }
// A wet surface is darker: water fills the pores and less light comes back diffusely.
vec3 wetAlbedo(vec3 albedo, float wetness) { return albedo * mix(1.0, 0.45, wetness); }
)";

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 10) in vec4 iSurface;  // smoothness, metallic, wetness, lamps (1: lit per vertex)
uniform mat4 uViewProj;
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
out vec3 vShadowPos;
#endif
#if defined(TEXTURED) || defined(VERTEX_TEXTURE)
layout(location = 2) in vec2 aUv;
layout(location = 9) in vec4 iTexST;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef VERTEX_TEXTURE
// A palette picture: each face one colour, read once per vertex instead of once per pixel.
uniform sampler2D uTex;
#endif
#ifdef PIXEL
out vec3 vEye;
#else
out float vFog;
#endif
#ifdef PIXEL_LIT
out vec3 vNormal;
out vec4 vAlbedo;
out vec3 vEmission;
out vec3 vSurface;
#else
out vec4 vColor;
#ifdef SHADOWED
out vec3 vSun;  // the sun's share, left out where the shadow map says it is blocked
#endif
#ifdef TEXTURED
out vec3 vEmission;
#endif
#endif
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  // Normals go through the inverse transpose of the model's 3x3 part, which is its cofactor
  // matrix over the determinant; only the determinant's sign survives the normalising.
  vec3 c0 = iModel[0].xyz, c1 = iModel[1].xyz, c2 = iModel[2].xyz, x = cross(c1, c2);
  vec3 n = normalize(mat3(x, cross(c2, c0), cross(c0, c1)) * aNormal) * sign(dot(c0, x));
  vec4 paint = vec4(1.0);
#ifdef VERTEX_TEXTURE
  paint = textureLod(uTex, aUv * iTexST.zw + iTexST.xy, 0.0);
#endif
  vec3 albedo = wetAlbedo(iColor.rgb * paint.rgb, iSurface.z);
  float alpha = iColor.a * paint.a;
#ifdef SHADOWED
  // Moved off the surface along its normal, so it does not shadow itself.
  vShadowPos = (uShadowMatrix * vec4(world.xyz + n * uShadow.z, 1.0)).xyz;
#endif
#ifdef TEXTURED
  vUv = aUv * iTexST.zw + iTexST.xy;
#endif
#ifdef PIXEL
  vEye = world.xyz - uCameraPos;
#else
  vFog = distance(world.xyz, uCameraPos) * uFog.x + uFog.y;
#endif
#ifdef PIXEL_LIT
  vNormal = n;
  vAlbedo = vec4(albedo, alpha);
  vEmission = iEmission.rgb;
  vSurface = iSurface.xyz;
#else
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 lamps = iSurface.w > 0.0 ? localLights(world.xyz, n) : vec3(0.0);
#ifdef SHADOWED
  vec3 lit = (ambientFor(n) + lamps) * albedo;
  vSun = uLightColor * diffuse * albedo;
#else
  vec3 lit = (ambientFor(n) + uLightColor * diffuse + lamps) * albedo;
#endif
#ifdef TEXTURED
  vColor = vec4(lit, alpha);
  vEmission = iEmission.rgb;
#else
  vColor = vec4(lit + iEmission.rgb, alpha);
#endif
#endif
  gl_Position = uViewProj * world;
  // Past the item's own reach (m ahead of the camera) it is cut off: objects end at the far
  // clip while the ground goes on (used while GL_CLIP_DISTANCE0 is on).
  gl_ClipDistance[0] = iEmission.w - gl_Position.w;
}
)";

// Sampling a texture costs llvmpipe more than the rest of the shader, so untextured items (most
// of a scene) use programs without it.
const char* kMeshFs = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef SHADOWED
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
// The share of the sun that reaches this point: one lookup that the sampler filters over four
// texels (each compared, then blended), so shadow edges are soft; fading out towards the map's
// edge. llvmpipe runs both sides of a branch, so items out of the map use programs without it.
float sunLight() {
  vec2 e = abs(vShadowPos.xy - 0.5);
  float edge = max(e.x, e.y);
  float lit = texture(uShadowMap, vShadowPos);
  return mix(lit, 1.0, smoothstep(0.42, 0.5, edge));
}
#else
float sunLight() { return 1.0; }
#endif
#ifdef PIXEL
in vec3 vEye;
#else
in float vFog;
#endif
#ifdef PIXEL_LIT
in vec3 vNormal;
in vec4 vAlbedo;
in vec3 vEmission;
in vec3 vSurface;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform float uReflection;
vec3 skyColour(vec3 d) {
  float t = pow(abs(d.y), d.y >= 0.0 ? 0.6 : 0.4);
  return mix(uSkyHorizon, d.y >= 0.0 ? uSkyTop : uSkyGround, t);
}
#else
in vec4 vColor;
#ifdef SHADOWED
in vec3 vSun;
#endif
#ifdef TEXTURED
in vec3 vEmission;
#endif
#endif
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef PIXEL
  float dist = length(vEye);
  float fog = clamp(dist * uFog.x + uFog.y, 0.0, 1.0);
#else
  float fog = clamp(vFog, 0.0, 1.0);
#endif
#ifdef PIXEL_LIT
  vec3 n = normalize(vNormal);
  vec3 v = vEye / max(dist, 1e-4);
  vec4 albedo = vAlbedo;
#ifdef TEXTURED
  albedo *= texture(uTex, vUv);
#endif
  float sun = sunLight();
  vec3 diffuse = ambientFor(n) + uLightColor * (max(dot(n, -uLightDir), 0.0) * sun);
  vec3 colour = diffuse * albedo.rgb + vEmission;
  // Gloss: a sun highlight and the sky mirrored, by a Fresnel term; water on the surface makes
  // it as glossy as a puddle; metal tints what it mirrors.
  float smoothness = max(vSurface.x, vSurface.z * 0.9);
  vec3 r = reflect(v, n);
  float f0 = mix(0.04, 0.6, vSurface.y);
  float facing = 1.0 - max(dot(n, -v), 0.0);
  float facing2 = facing * facing;
  float fresnel = f0 + (1.0 - f0) * facing2 * facing2 * facing;
  vec3 tintBy = mix(vec3(1.0), albedo.rgb, vSurface.y);
  vec3 mirrored = skyColour(r) * uReflection * fresnel * smoothness;
  vec3 highlight = uLightColor * pow(max(dot(r, -uLightDir), 0.0), mix(8.0, 400.0, smoothness)) * (smoothness * smoothness * sun);
  colour = colour * (1.0 - fresnel * smoothness) + (mirrored + highlight) * tintBy;
  // Glass mirrors more the more slanting the view: what it mirrors hides what lies behind.
  fragColor = vec4(mix(colour, uFogColor, fog), mix(albedo.a, 1.0, fresnel * smoothness));
#else
#ifdef SHADOWED
  vec3 lit = vColor.rgb + vSun * sunLight();
#else
  vec3 lit = vColor.rgb;
#endif
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
  fragColor = vec4(mix(lit * t.rgb + vEmission, uFogColor, fog), vColor.a * t.a);
#else
  fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
#endif
#endif
}
)";

// The sun's depth: casters seen along the light into the shadow map.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// A lamp's pool: the unit plane stretched over the ellipse, bright in the middle and fading to
// nothing at its rim.
const char* kPoolVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vAt;
void main() {
  vAt = aPos.xz * 2.0;
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

const char* kPoolFs = R"(#version 330 core
in vec2 vAt;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
  float f = clamp(1.0 - dot(vAt, vAt), 0.0, 1.0);
  fragColor = vec4(uColor * f, 1.0);
}
)";


constexpr int kInstanceFloats = 32;
// Per-instance attributes: location, components, offset in floats.
constexpr int kInstanceAttribs[][3] = {{3, 4, 0},  {4, 4, 4},  {5, 4, 8},  {6, 4, 12},    // model
                                       {7, 4, 16}, {8, 4, 20}, {9, 4, 24}, {10, 4, 28}};  // colour, emission, texture, surface

// Items smaller than this (m, bounding radius) take point and spot lights per vertex; bigger
// ones show them as pools.
constexpr float kPixelLightRadius = 3;
// Gloss from which an item is drawn with the per-pixel variant, [0, 1].
constexpr float kGlossyFrom = 0.3f;
// Sun intensity from which point and spot lights are left out, and below which they count fully.
constexpr float kLampsOffFromSun = 0.95f;
constexpr float kLampsFullBelowSun = 0.55f;
// Opaque items at least this big (m, bounding radius), such as the ground the scene stands on,
// are drawn after the rest: what stands on them hides most of them, and hidden pixels fail the
// depth test before they are shaded.
constexpr float kLastFromRadius = 100;
// A model's part whose bounding sphere's radius on screen is under this (px) is not drawn.
constexpr float kMinMeshPixels = 4.0f;
constexpr long long kSendEveryTriangles = 8000;
// A model level may stray from the full mesh by this many pixels on screen.
constexpr float kLodPixels = 1.0f;
constexpr float kPoolLift = 0.03f;  // m above the surface a pool is drawn
// A height field is drawn coarser once the most that level strays from its samples would cover
// at most this (px) on screen, and never where it strays within kGroundFullDetail (m) of the
// camera, so the ground under and around the truck keeps every sample.
constexpr float kGroundErrorPixels = 2.0f;
constexpr float kGroundFullDetail = 60;
constexpr float kGroundReach = 1000;  // m: the farthest the ground is drawn, with or without fog


void SetColor(GLint loc, const Color& c, float scale = 1) { gl::Uniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// How much the model matrix stretches each of its axes.
Vec3 AxisScales(const Mat4& m) {
  return {Vec3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}.Length(), Vec3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.Length(),
          Vec3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.Length()};
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, const std::string& textureDir)
    : textures_(textures), sky_(textureDir) {
  // Index: shadowed * 9 + texture * 3 + mode (per vertex, fog per pixel, lit per pixel); texture
  // 0 none, 1 per pixel, 2 a palette read per vertex.
  const char* modes[3] = {"", "#define PIXEL_FOG 1\n", "#define PIXEL_LIT 1\n"};
  const char* samplings[3] = {"", "#define TEXTURED 1\n", "#define VERTEX_TEXTURE 1\n"};
  for (int v = 0; v < kVariants; ++v) {
    const int texture = v % 9 / 3;
    const std::string head = std::string("#version 330 core\n") + (v >= 9 ? "#define SHADOWED 1\n" : "") +
                             samplings[texture] + modes[v % 3] + kMeshCommon;
    const std::string vs = head + kMeshVs, fs = head + kMeshFs;
    programs_[v].id = BuildProgram(vs.c_str(), fs.c_str(), texture ? "textured mesh" : "mesh");
  }
  for (MeshProgram& p : programs_) {
    p.viewProj = gl::GetUniformLocation(p.id, "uViewProj");
    p.cameraPos = gl::GetUniformLocation(p.id, "uCameraPos");
    p.lightDir = gl::GetUniformLocation(p.id, "uLightDir");
    p.lightColor = gl::GetUniformLocation(p.id, "uLightColor");
    p.ambient = gl::GetUniformLocation(p.id, "uAmbient");
    p.ambientGround = gl::GetUniformLocation(p.id, "uAmbientGround");
    p.fogColor = gl::GetUniformLocation(p.id, "uFogColor");
    p.fog = gl::GetUniformLocation(p.id, "uFog");
    p.tex = gl::GetUniformLocation(p.id, "uTex");
    p.lightCount = gl::GetUniformLocation(p.id, "uLightCount");
    p.lightPos = gl::GetUniformLocation(p.id, "uLightPos");
    p.lightSpot = gl::GetUniformLocation(p.id, "uLightSpot");
    p.lightTint = gl::GetUniformLocation(p.id, "uLightTint");
    p.skyTop = gl::GetUniformLocation(p.id, "uSkyTop");
    p.skyHorizon = gl::GetUniformLocation(p.id, "uSkyHorizon");
    p.skyGround = gl::GetUniformLocation(p.id, "uSkyGround");
    p.reflection = gl::GetUniformLocation(p.id, "uReflection");
    p.shadow = gl::GetUniformLocation(p.id, "uShadow");
    p.shadowMatrix = gl::GetUniformLocation(p.id, "uShadowMatrix");
    p.shadowMap = gl::GetUniformLocation(p.id, "uShadowMap");
  }
  depthProgram_ = BuildProgram(kDepthVs, kDepthFs, "shadow depth");
  depthViewProj_ = gl::GetUniformLocation(depthProgram_, "uViewProj");
  poolProgram_ = BuildProgram(kPoolVs, kPoolFs, "lamp pool");
  poolViewProj_ = gl::GetUniformLocation(poolProgram_, "uViewProj");
  poolModel_ = gl::GetUniformLocation(poolProgram_, "uModel");
  poolColor_ = gl::GetUniformLocation(poolProgram_, "uColor");
  gl::GenBuffers(1, &instanceVbo_);
  gl::GenBuffers(1, &indirectVbo_);
  shadowMap_ = std::make_unique<ShadowMap>(kShadowMapSize);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [k, m] : shapes_) Release(m);
  for (auto& [k, g] : heightFields_) Release(g.levels[0]);
  if (models_.vao) Release(models_);
  gl::DeleteBuffers(1, &instanceVbo_);
  gl::DeleteBuffers(1, &indirectVbo_);
  for (MeshProgram& p : programs_) gl::DeleteProgram(p.id);
  gl::DeleteProgram(depthProgram_);
  gl::DeleteProgram(poolProgram_);
}

void SceneRenderer::PointInstances(std::size_t firstInstance) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (const auto& a : kInstanceAttribs)
    gl::VertexAttribPointer(static_cast<GLuint>(a[0]), a[1], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>((firstInstance * kInstanceFloats + static_cast<std::size_t>(a[2])) * sizeof(float)));
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
  static_assert(sizeof(Vertex) == 8 * sizeof(float));
  return Upload(&data.vertices.data()->px, data.vertices.size(), data.indices.data(), data.indices.size());
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const float* vertices, std::size_t vertexCount,
                                             const std::uint32_t* indices, std::size_t indexCount) {
  FlushDraws();  // queued draws go out with the vertex array they were queued under
  boundVao_ = 0;
  GpuMesh m;
  gl::GenVertexArrays(1, &m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::GenBuffers(1, &m.ebo);
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices, GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, px)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, nx)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
                 GL_STATIC_DRAW);
  // The per-instance attributes come from the shared instance buffer.
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (const auto& a : kInstanceAttribs) {
    gl::EnableVertexAttribArray(static_cast<GLuint>(a[0]));
    gl::VertexAttribDivisor(static_cast<GLuint>(a[0]), 1);
  }
  PointInstances(0);
  gl::BindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(indexCount);
  return m;
}

void SceneRenderer::Release(GpuMesh& m) {
  FlushDraws();
  boundVao_ = 0;
  gl::DeleteVertexArrays(1, &m.vao);
  gl::DeleteBuffers(1, &m.vbo);
  gl::DeleteBuffers(1, &m.ebo);
  m = {};
}

SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const DrawItem& item, const RenderFrame& frame, int lod) {
  if (item.shape == Shape::Mesh && item.mesh) {
    std::vector<GpuMesh>& levels = ModelRanges(*item.mesh);
    GpuMesh& range = levels[static_cast<std::size_t>(std::clamp(lod, 0, static_cast<int>(levels.size()) - 1))];
    if (modelsDirty_) SyncModels();
    range.vao = models_.vao;
    return range;
  }
  if (GroundMesh* g = GroundFor(item, frame)) return g->levels[std::clamp(lod, 0, g->levelCount - 1)];
  const Shape s = item.shape == Shape::HeightField ? Shape::Plane : item.shape;
  auto it = shapes_.find({s, lod});
  if (it == shapes_.end()) {
    MeshData data = !lod ? MakeShape(s)
                    : s == Shape::Sphere ? MakeSphere(4, 6)
                    : s == Shape::Cylinder ? MakeCylinder(6)
                                           : MakeShape(s);
    it = shapes_.emplace(std::pair{s, lod}, Upload(data)).first;
  }
  return it->second;
}

SceneRenderer::GroundMesh* SceneRenderer::GroundFor(const DrawItem& item, const RenderFrame& frame) {
  if (item.shape != Shape::HeightField || item.heightFieldId < 0 ||
      static_cast<std::size_t>(item.heightFieldId) >= frame.heightFields.size())
    return nullptr;
  const HeightFieldData& hf = frame.heightFields[static_cast<std::size_t>(item.heightFieldId)];
  auto it = heightFields_.find(item.heightFieldId);
  if (it != heightFields_.end() && it->second.version != hf.version) {
    Release(it->second.levels[0]);  // the other levels are ranges of its buffers
    heightFields_.erase(it);
    it = heightFields_.end();
  }
  if (it == heightFields_.end()) it = heightFields_.emplace(item.heightFieldId, BuildGround(hf)).first;
  return &it->second;
}

SceneRenderer::GroundMesh SceneRenderer::BuildGround(const HeightFieldData& hf) {
  MeshData full = MakeHeightField(hf.heights, hf.columns, hf.rows);
  GroundMesh g;
  g.version = hf.version;
  g.levelCount = IsHeightGrid(hf.heights, hf.columns, hf.rows) ? HeightFieldLevelCount(hf.columns, hf.rows) : 1;
  g.columns = hf.columns;
  g.rows = hf.rows;
  if (g.levelCount > 1) g.blocks = MeasureHeightFieldBlocks(hf.heights, hf.columns, hf.rows);
  GLuint first[kHeightFieldLevels] = {}, count[kHeightFieldLevels] = {};
  count[0] = static_cast<GLuint>(full.indices.size());
  for (int level = 1; level < g.levelCount; ++level) {
    const std::vector<std::uint32_t> coarse = HeightFieldIndices(hf.columns, hf.rows, level);
    g.error[level] = HeightFieldErrors(hf.heights, hf.columns, hf.rows, coarse);
    if (level > 1)
      for (std::size_t b = 0; b < g.error[level].size(); ++b)
        g.error[level][b] = std::max(g.error[level][b], g.error[level - 1][b]);
    first[level] = static_cast<GLuint>(full.indices.size());
    count[level] = static_cast<GLuint>(coarse.size());
    full.indices.insert(full.indices.end(), coarse.begin(), coarse.end());
  }
  const GpuMesh all = Upload(full);
  for (int level = 0; level < g.levelCount; ++level) {
    g.levels[level] = all;
    g.levels[level].firstIndex = first[level];
    g.levels[level].indexCount = static_cast<GLsizei>(count[level]);
  }
  return g;
}

std::vector<SceneRenderer::GpuMesh>& SceneRenderer::ModelRanges(const ModelPrimitive& p) {
  auto it = modelMeshes_.find(p.id);
  if (it == modelMeshes_.end()) {
    std::vector<GpuMesh> levels(1);
    auto add = [&](GpuMesh& range, const std::vector<std::uint32_t>& indices) {
      range.indexCount = static_cast<GLsizei>(indices.size());
      range.firstIndex = static_cast<GLuint>(modelIndices_.size());
      range.baseVertex = levels[0].baseVertex;
      modelIndices_.insert(modelIndices_.end(), indices.begin(), indices.end());
    };
    levels[0].baseVertex = static_cast<GLint>(modelVertices_.size() / 8);
    levels[0].flatColours = OneColourPerFace(p);
    modelVertices_.insert(modelVertices_.end(), p.vertices.begin(), p.vertices.end());
    add(levels[0], p.indices);
    for (const LodLevel& l : BuildLods(p)) {
      add(levels.emplace_back(), l.indices);
      levels.back().error = l.error;
    }
    modelsDirty_ = true;
    it = modelMeshes_.emplace(p.id, std::move(levels)).first;
  }
  return it->second;
}

int SceneRenderer::ModelLevel(const DrawItem& d, float depth, float allowed) {
  if (d.shape != Shape::Mesh || !d.mesh) return 0;
  const std::vector<GpuMesh>& levels = ModelRanges(*d.mesh);
  const Vec3 s = AxisScales(d.model);
  const float scale = std::max({s.x, s.y, s.z});
  const float limit = allowed * std::max(depth, 0.0f);
  int level = 0;
  while (level + 1 < static_cast<int>(levels.size()) && levels[static_cast<std::size_t>(level) + 1].error * scale <= limit)
    ++level;
  return level;
}

void SceneRenderer::SyncModels() {
  if (models_.vao) Release(models_);
  models_ = Upload(modelVertices_.data(), modelVertices_.size() / 8, modelIndices_.data(), modelIndices_.size());
  modelsDirty_ = false;
}

void SceneRenderer::UploadModelMeshes(const RenderFrame& frame) {
  for (const Keyed& k : order_)
    if (const ModelPrimitive* p = frame.items[k.index].mesh) ModelRanges(*p);
  for (const ShadowCaster& c : shadowOrder_)
    if (const ModelPrimitive* p = frame.items[c.index].mesh) ModelRanges(*p);
  if (modelsDirty_) SyncModels();
}

void SceneRenderer::QueueDraw(const GpuMesh& mesh, std::size_t first, std::size_t count) {
  if (!gl::DrawElementsInstancedBaseVertexBaseInstance) {
    // Without a base instance, the instance attributes are pointed at the batch's slice.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstances(first);
    gl::DrawElementsInstancedBaseVertex(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(mesh.firstIndex * sizeof(std::uint32_t)),
                                        static_cast<GLsizei>(count), mesh.baseVertex);
    ++drawCalls_;
    return;
  }
  pending_.push_back({static_cast<GLuint>(mesh.indexCount), static_cast<GLuint>(count), mesh.firstIndex,
                      mesh.baseVertex, static_cast<GLuint>(first)});
}

void SceneRenderer::FlushDraws() {
  if (pending_.empty()) return;
  if (pending_.size() > 1 && gl::MultiDrawElementsIndirect) {
    gl::BindBuffer(GL_DRAW_INDIRECT_BUFFER, indirectVbo_);
    gl::BufferData(GL_DRAW_INDIRECT_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(DrawCommand)),
                   pending_.data(), GL_STREAM_DRAW);
    gl::MultiDrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(pending_.size()), 0);
    gl::BindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    ++drawCalls_;
  } else {
    for (const DrawCommand& c : pending_) {
      gl::DrawElementsInstancedBaseVertexBaseInstance(
          GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
          reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)),
          static_cast<GLsizei>(c.instanceCount), c.baseVertex, c.baseInstance);
      ++drawCalls_;
    }
  }
  pending_.clear();
}

void SceneRenderer::Draw(const RenderFrame& frame, int width, int height) {
  drawCalls_ = 0;
  culled_ = 0;
  triangles_ = 0;
  shadowCasters_ = 0;
  rainDrops_ = 0;
  pixelLit_ = 0;
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_BLEND);
  // Meshes wind counter-clockwise seen from outside; the view's Z mirror turns that clockwise.
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CW);
  gl::DepthMask(GL_TRUE);
  if (!frame.camera.valid || width <= 0 || height <= 0) {
    gl::ClearColor(0, 0, 0, 1);  // no camera renders
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const View view = SetUpView(frame, frame.camera, width, height, true);
  gl::ClearColor(view.sky.horizon.r, view.sky.horizon.g, view.sky.horizon.b, 1);
  gl::Clear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel left uncovered
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::ActiveTexture(GL_TEXTURE0);

  GatherItems(frame, view);
  SortItems(frame);
  WriteInstances(frame, view);
  UploadModelMeshes(frame);
  DrawShadowMap(frame, view, width, height);

  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowMap_->texture());
  gl::ActiveTexture(GL_TEXTURE0);

  const std::size_t firstTransparent = static_cast<std::size_t>(
      std::find_if(order_.begin(), order_.end(), [](const Keyed& k) { return k.transparent != 0; }) - order_.begin());
  int current = -1;
  DrawBatches(frame, view, 0, firstTransparent, current);
  if (view.lampWeight > 0) DrawPools(frame, view.viewProj, view.lampWeight);
  // The sky goes after the opaque scene, at the far plane, so only pixels no object covered are
  // shaded; glass is blended over both, and the rain over everything.
  sky_.Draw(frame, view.aspect);
  ++drawCalls_;
  DrawTransparent(frame, view, firstTransparent);
  rainDrops_ = rain_.Draw(frame, view.viewProj);

  if (rainDrops_) drawCalls_ += static_cast<int>(frame.rain.size());
}

float SceneRenderer::GroundFar(const RenderFrame& frame) {
  const float farZ = std::max(frame.camera.farClip, std::max(frame.camera.nearClip, 0.001f) * 1.01f);
  if (frame.heightFields.empty()) return farZ;
  const Lighting& L = frame.lighting;
  return std::max(farZ, L.fog && L.fogEnd > L.fogStart ? std::min(L.fogEnd, kGroundReach) : kGroundReach);
}

SceneRenderer::View SceneRenderer::SetUpView(const RenderFrame& frame, const CameraView& cam, int width, int height,
                                             bool toHorizon) {
  View v;
  v.sky = sky_.Summary(frame);
  v.aspect = static_cast<float>(width) / static_cast<float>(height);
  v.cameraPos = cam.position;
  v.nearZ = std::max(cam.nearClip, 0.001f);
  v.farZ = std::max(cam.farClip, v.nearZ * 1.01f);
  v.groundFarZ = toHorizon ? GroundFar(frame) : v.farZ;
  v.viewProj = Mat4::Perspective(cam.fieldOfView, v.aspect, v.nearZ, v.groundFarZ) * Mat4::View(cam.position, cam.rotation);
  const Lighting& L = frame.lighting;
  v.lightDir = L.lightDirection.Normalized();
  // The ambient light and fog that follow the sky take its colours: the zenith and horizon for
  // faces turned up, the horizon and ground for faces turned down.
  v.ambient = L.ambient;
  v.ambientGround = Scaled(L.ambient, 0.6f);
  v.fogColor = L.fogColor;
  if (L.ambientFromSky) {
    v.ambient = Scaled(Lerp(v.sky.top, v.sky.horizon, 0.5f), L.ambientIntensity);
    v.ambientGround = Scaled(Lerp(v.sky.horizon, v.sky.ground, 0.5f), 0.6f * L.ambientIntensity);
    v.fogColor = v.sky.horizon;
  }
  // Frustum planes in world space (inward normals) from the camera basis.
  const float ty = std::tan(cam.fieldOfView * 3.14159265f / 360.0f), tx = ty * v.aspect;
  v.forward = cam.rotation.Rotate(Vec3::Forward());
  const Vec3 right = cam.rotation.Rotate(Vec3::Right()), up = cam.rotation.Rotate(Vec3::Up());
  v.sides[0] = (v.forward * tx + right * -1.0f).Normalized();
  v.sides[1] = (v.forward * tx + right).Normalized();
  v.sides[2] = (v.forward * ty + up * -1.0f).Normalized();
  v.sides[3] = (v.forward * ty + up).Normalized();
  // Pixels per world unit at distance 1, for choosing the coarse meshes of small objects.
  v.pixelsPerUnit = static_cast<float>(height) / (2 * ty);
  v.fog = L.fog && L.fogEnd > L.fogStart;
  v.fogScale = v.fog ? 1.0f / (L.fogEnd - L.fogStart) : 0.0f;
  v.shadows = L.lightEnabled && L.lightIntensity > 0;
  if (v.shadows) v.shadow = ShadowRegionFor(cam, v.lightDir);
  v.shadowAhead = Vec3{v.forward.x, 0, v.forward.z};
  v.shadowAhead = v.shadowAhead.Length() > 1e-3f ? v.shadowAhead.Normalized() : Vec3{};
  // Lamps show as the daylight fails (the eye adapts to the sun); by full sun they are left out.
  const float sunLevel = L.lightEnabled ? L.lightIntensity : 0.0f;
  v.lampWeight = std::clamp((kLampsOffFromSun - sunLevel) / (kLampsOffFromSun - kLampsFullBelowSun), 0.0f, 1.0f);
  v.lightCount = v.lampWeight > 0 ? std::min<std::size_t>(L.lights.size(), 8) : 0;
  for (std::size_t i = 0; i < v.lightCount; ++i) {
    const LocalLight& l = L.lights[i];
    const Vec3 dir = l.direction.Normalized();
    v.lightPos[i * 4] = l.position.x; v.lightPos[i * 4 + 1] = l.position.y; v.lightPos[i * 4 + 2] = l.position.z;
    v.lightPos[i * 4 + 3] = std::max(l.range, 0.01f);
    v.lightSpot[i * 4] = dir.x; v.lightSpot[i * 4 + 1] = dir.y; v.lightSpot[i * 4 + 2] = dir.z;
    v.lightSpot[i * 4 + 3] = l.spotCos;
    const float k = l.intensity * v.lampWeight;
    v.lightTint[i * 3] = l.color.r * k; v.lightTint[i * 3 + 1] = l.color.g * k; v.lightTint[i * 3 + 2] = l.color.b * k;
  }
  return v;
}

// Batch by program, mesh and texture so thousands of objects are a handful of draw calls;
// inside a batch, near objects first, so hidden pixels fail the depth test before shading.
// Per-pixel items (a ground plane, glossy ones) come after the rest: the big ones lie mostly
// behind the others, and their hidden part is then never shaded.
void SceneRenderer::GatherItems(const RenderFrame& frame, const View& view) {
  order_.clear();
  order_.reserve(frame.items.size());
  shadowOrder_.clear();
  const Lighting& L = frame.lighting;
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& d = frame.items[i];
    Vec3 at;
    const float radius = Bounds(d, at);
    const Vec3 rel = at - view.cameraPos;
    const float depth = Dot(rel, view.forward);
    // A caster's shadow may be in view while the caster is not: it is gathered first.
    // Its shadow is drawn from the coarsest level that strays less than a shadow-map texel.
    if (view.shadows && CastsIntoMap(d, view, at, radius))
      shadowOrder_.push_back({i, ModelLevel(d, 1.0f, view.shadow.halfSize * 2 / static_cast<float>(kShadowMapSize))});
    const float reach = d.shape == Shape::HeightField ? view.groundFarZ : view.farZ;
    bool outside = depth + radius < view.nearZ || depth - radius > reach;
    for (const Vec3& n : view.sides) outside = outside || Dot(rel, n) < -radius;
    // A model's small parts (bolts, lamps, handles) are left out once they would cover a few
    // pixels: the cheapest level of detail.
    outside = outside || (d.shape == Shape::Mesh && depth > radius && radius * view.pixelsPerUnit < kMinMeshPixels * depth);
    if (outside) {
      ++culled_;
      continue;
    }
    // Shapes: the coarse mesh once small on screen; models: the coarsest level whose error
    // stays under a pixel or so; height fields by their blocks' errors on screen.
    const int lod = d.shape == Shape::Mesh ? ModelLevel(d, depth, kLodPixels / view.pixelsPerUnit)
                    : d.shape == Shape::HeightField ? GroundLevel(d, frame, view)
                    : depth > radius && radius * view.pixelsPerUnit / depth < 20 ? 1 : 0;
    const float det = Dot(Cross(Vec3{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)},
                                Vec3{d.model.at(0, 1), d.model.at(1, 1), d.model.at(2, 1)}),
                          Vec3{d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)});
    // Fog interpolated from the vertices misses the true distance by at most the sagitta of
    // the item's extent seen from the camera; per pixel once that could show.
    const float dist = std::sqrt(Dot(rel, rel)), nearest = std::max(dist - radius, radius);
    // Wholly before the fog starts or past where it is full, the fog is the same at every
    // vertex and every pixel: interpolated it is exact.
    const bool fogVaries = dist + radius > L.fogStart && dist - radius < L.fogEnd;
    const bool pixelFog = view.fog && fogVaries && 4 * radius * radius / (8 * nearest) * view.fogScale > 1.0f / 512;
    const bool glossy = d.smoothness >= kGlossyFrom || d.wetness > 0.05f || d.metallic >= kGlossyFrom;
    const int pixel = glossy ? 2 : pixelFog ? 1 : 0;
    pixelLit_ += pixel == 2;
    // In the shadow map's square, with something casting into it: the programs that look it up.
    const int shadowed = view.shadows && view.shadow.Reaches(at, radius) ? 1 : 0;
    const int textured = d.texture.empty() ? 0 : d.shape == Shape::Mesh && d.mesh && ModelRanges(*d.mesh)[0].flatColours ? 2 : 1;
    order_.push_back({d.transparent ? 1 : 0, shadowed, pixel, textured, static_cast<int>(d.shape), lod,
                      d.shape == Shape::HeightField ? d.heightFieldId : -1, d.mesh ? d.mesh->id : 0, det < 0 ? 1 : 0,
                      &d.texture, Dot(rel, rel), i, radius >= kLastFromRadius ? 1 : 0});
  }
  // Nothing casts: no map is drawn, and nothing looks one up.
  if (shadowOrder_.empty())
    for (Keyed& k : order_) k.shadowed = 0;
}

int SceneRenderer::GroundLevel(const DrawItem& d, const RenderFrame& frame, const View& view) {
  const GroundMesh* g = GroundFor(d, frame);
  if (!g || g->levelCount < 2) return 0;
  // The camera in the patch's frame (m along its axes): x and z span the unit square, y the heights.
  const Vec3 axis[3] = {{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)},
                        {d.model.at(0, 1), d.model.at(1, 1), d.model.at(2, 1)},
                        {d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)}};
  const Vec3 rel = view.cameraPos - Vec3{d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
  float length[3], eye[3];
  for (int k = 0; k < 3; ++k) {
    length[k] = std::max(axis[k].Length(), 1e-6f);
    eye[k] = Dot(rel, axis[k]) / length[k];
  }
  auto outside = [](float t, float low, float high) { return std::max({low - t, t - high, 0.0f}); };
  const int cellsX = g->columns - 1, cellsZ = g->rows - 1;
  const float fogStart = frame.lighting.fogStart;
  // Each level's worst error on screen, over its blocks at their own distances (px at 1 m).
  float onScreen[kHeightFieldLevels] = {};
  for (int bz = 0; bz < g->blocks.down; ++bz)
    for (int bx = 0; bx < g->blocks.across; ++bx) {
      const std::size_t b = static_cast<std::size_t>(bz * g->blocks.across + bx);
      auto side = [&](int k, int block, int cells) {
        const float from = static_cast<float>(block * kHeightFieldBlock) / static_cast<float>(cells) - 0.5f;
        const float to = static_cast<float>(std::min((block + 1) * kHeightFieldBlock, cells)) / static_cast<float>(cells) - 0.5f;
        return outside(eye[k], from * length[k], to * length[k]);
      };
      const float dx = side(0, bx, cellsX), dz = side(2, bz, cellsZ);
      const float dy = outside(eye[1], g->blocks.low[b] * length[1], g->blocks.high[b] * length[1]);
      const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
      // The fog hides a shape as much as it hides colour: an error half fogged shows half as much.
      const float clear = view.fog ? std::clamp(1 - (dist - fogStart) * view.fogScale, 0.0f, 1.0f) : 1.0f;
      for (int level = 1; level < g->levelCount; ++level) {
        const float error = g->error[level][b] * length[1];
        if (error > 0)
          onScreen[level] = std::max(onScreen[level], dist < kGroundFullDetail ? INFINITY : error * clear / dist);
      }
    }
  int level = 0;
  while (level + 1 < g->levelCount && onScreen[level + 1] * view.pixelsPerUnit <= kGroundErrorPixels) ++level;
  return level;
}

bool SceneRenderer::SameBatch(const Keyed& a, const Keyed& b) {
  return a.transparent == b.transparent && a.last == b.last && a.shadowed == b.shadowed && a.pixel == b.pixel &&
         a.textured == b.textured &&
         a.shape == b.shape && a.lod == b.lod && a.field == b.field && a.mesh == b.mesh && a.mirrored == b.mirrored &&
         *a.texture == *b.texture;
}

void SceneRenderer::SortItems(const RenderFrame& frame) {
  // Transparent items last and farthest first, so each blends over what lies behind it; those
  // next to each other in that order that share a mesh still share a draw call.
  std::sort(order_.begin(), order_.end(), [](const Keyed& a, const Keyed& b) {
    if (a.transparent != b.transparent) return a.transparent < b.transparent;
    if (a.transparent) {
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.index < b.index;
    }
    if (a.last != b.last) return a.last < b.last;
    if (a.shadowed != b.shadowed) return a.shadowed < b.shadowed;
    if (a.pixel != b.pixel) return a.pixel < b.pixel;
    if (a.textured != b.textured) return a.textured < b.textured;
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.lod != b.lod) return a.lod < b.lod;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.field != b.field) return a.field < b.field;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (int c = a.texture->compare(*b.texture)) return c < 0;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
  // Shadows still first, then by mesh, after the scene's own instances in the same buffer.
  SplitCasters(frame);
  std::sort(shadowOrder_.begin(), shadowOrder_.end(), [&](const ShadowCaster& a, const ShadowCaster& b) {
    if (a.moving != b.moving) return a.moving < b.moving;
    const DrawItem &x = frame.items[a.index], &y = frame.items[b.index];
    if (x.shape != y.shape) return x.shape < y.shape;
    if (x.heightFieldId != y.heightFieldId) return x.heightFieldId < y.heightFieldId;
    if (x.mesh != y.mesh) return (x.mesh ? x.mesh->id : 0) < (y.mesh ? y.mesh->id : 0);
    if (a.level != b.level) return a.level < b.level;
    return a.index < b.index;
  });
  shadowCasters_ = static_cast<int>(shadowOrder_.size());
}

// Small items within a lamp's reach; the others skip the lamp loop in their vertex shader.
float SceneRenderer::Bounds(const DrawItem& d, Vec3& centre) {
  const Vec3 s = AxisScales(d.model);
  const float sx = s.x, sy = s.y, sz = s.z;
  if (d.shape == Shape::Mesh && d.mesh) {
    const Vec3 mid = (d.mesh->min + d.mesh->max) * 0.5f;
    centre = d.model.TransformPoint(mid);
    return 0.5f * (d.mesh->max - d.mesh->min).Length() * std::max({sx, sy, sz});
  }
  // Bounding sphere of the unit shape under the model's largest axis scale.
  centre = {d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
  float radius = 0.87f * std::max({sx, sy, sz});
  if (d.shape == Shape::HeightField) radius = std::max(radius, 0.87f * Vec3{sx, sy, sz}.Length());
  return radius;
}

bool SceneRenderer::LampsPerVertex(const DrawItem& d, const RenderFrame& frame, const View& view) {
  if (!view.lightCount || d.shape == Shape::HeightField) return false;
  Vec3 at;
  const float radius = Bounds(d, at);
  if (radius >= kPixelLightRadius) return false;
  for (std::size_t i = 0; i < view.lightCount; ++i) {
    const float reach = frame.lighting.lights[i].range + radius;
    const Vec3 rel = at - frame.lighting.lights[i].position;
    if (Dot(rel, rel) < reach * reach) return true;
  }
  return false;
}

void SceneRenderer::WriteInstances(const RenderFrame& frame, const View& view) {
  instanceData_.resize((order_.size() + shadowOrder_.size()) * kInstanceFloats);
  auto write = [&](std::size_t slot, const DrawItem& d) {
    float* p = &instanceData_[slot * kInstanceFloats];
    std::copy(d.model.m, d.model.m + 16, p);
    p[16] = d.color.r; p[17] = d.color.g; p[18] = d.color.b; p[19] = d.color.a;
    p[20] = d.emission.r; p[21] = d.emission.g; p[22] = d.emission.b;
    p[23] = d.shape == Shape::HeightField ? view.groundFarZ : view.farZ;  // where it is cut off
    p[24] = d.texOffsetX; p[25] = d.texOffsetY; p[26] = d.texScaleX; p[27] = d.texScaleY;
    p[28] = d.smoothness; p[29] = d.metallic; p[30] = d.wetness; p[31] = LampsPerVertex(d, frame, view) ? 1.0f : 0.0f;
    return p;
  };
  for (std::size_t k = 0; k < order_.size(); ++k) write(k, frame.items[order_[k].index]);
  for (std::size_t k = 0; k < shadowOrder_.size(); ++k) write(order_.size() + k, frame.items[shadowOrder_[k].index]);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = instanceData_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<std::size_t>(bytes, instanceCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
}

void SceneRenderer::UseMeshProgram(int variant, const RenderFrame& frame, const View& view) {
  const Lighting& L = frame.lighting;
  const MeshProgram& p = programs_[variant];
  gl::UseProgram(p.id);
  gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m);
  gl::Uniform3f(p.cameraPos, view.cameraPos.x, view.cameraPos.y, view.cameraPos.z);
  gl::Uniform3f(p.lightDir, view.lightDir.x, view.lightDir.y, view.lightDir.z);
  SetColor(p.lightColor, L.lightColor, L.lightEnabled ? L.lightIntensity : 0.0f);
  SetColor(p.ambient, view.ambient);
  SetColor(p.ambientGround, view.ambientGround);
  SetColor(p.fogColor, view.fogColor);
  gl::Uniform2f(p.fog, view.fogScale, -L.fogStart * view.fogScale);
  gl::Uniform1i(p.tex, 0);
  gl::Uniform1i(p.lightCount, static_cast<GLint>(view.lightCount));
  if (view.lightCount) {
    gl::Uniform4fv(p.lightPos, static_cast<GLsizei>(view.lightCount), view.lightPos);
    gl::Uniform4fv(p.lightSpot, static_cast<GLsizei>(view.lightCount), view.lightSpot);
    gl::Uniform3fv(p.lightTint, static_cast<GLsizei>(view.lightCount), view.lightTint);
  }
  SetColor(p.skyTop, view.sky.top);
  SetColor(p.skyHorizon, view.sky.horizon);
  SetColor(p.skyGround, view.sky.ground);
  gl::Uniform1f(p.reflection, std::clamp(L.reflectionIntensity, 0.0f, 1.0f));
  gl::Uniform1i(p.shadowMap, 1);
  gl::UniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, view.shadow.lookup.m);
  gl::Uniform4f(p.shadow, 1, 0,
                kShadowNormalOffset * view.shadow.halfSize * 2 / static_cast<float>(kShadowMapSize), 0);
}

// Runs of batches that share program, vertex array, winding and texture go out as one call.
void SceneRenderer::DrawBatches(const RenderFrame& frame, const View& view, std::size_t from, std::size_t to, int& current) {
  boundVao_ = 0;
  const bool cutOff = view.groundFarZ > view.farZ;  // the depth reaches past where objects end
  if (cutOff) gl::Enable(GL_CLIP_DISTANCE0);
  GLenum winding = 0;
  const std::string* texture = nullptr;  // the one bound to unit 0 by these batches
  for (std::size_t start = from; start < to;) {
    std::size_t end = start + 1;
    while (end < to && SameBatch(order_[end], order_[start])) ++end;
    const Keyed& k = order_[start];
    const DrawItem& first = frame.items[k.index];
    const int variant = k.shadowed * 9 + k.textured * 3 + k.pixel;
    GpuMesh& mesh = MeshFor(first, frame, k.lod);
    const GLenum wind = k.mirrored ? GL_CCW : GL_CW;
    const bool newTexture = k.textured && (!texture || *texture != first.texture);
    if (variant != current || mesh.vao != boundVao_ || wind != winding || newTexture) {
      FlushDraws();
      if (variant != current) {
        current = variant;
        UseMeshProgram(variant, frame, view);
      }
      if (wind != winding) gl::FrontFace(winding = wind);
      // Looked up only after the flush: loading a texture binds it.
      if (newTexture) {
        texture = &first.texture;
        gl::BindTexture(GL_TEXTURE_2D, textures_.Get(first.texture));
      }
      if (mesh.vao != boundVao_) gl::BindVertexArray(boundVao_ = mesh.vao);
    }
    QueueDraw(mesh, start, end - start);
    const long long added = static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(end - start);
    triangles_ += added;
    // llvmpipe bins a frame's triangles on this thread and rasterises them on its own threads
    // only once they are sent: sending every few thousand lets both work at once.
    if ((unsent_ += added) >= kSendEveryTriangles) {
      FlushDraws();
      gl::Flush();
      unsent_ = 0;
    }
    start = end;
  }
  FlushDraws();
  if (cutOff) gl::Disable(GL_CLIP_DISTANCE0);
}

void SceneRenderer::DrawTransparent(const RenderFrame& frame, const View& view, std::size_t from) {
  if (from >= order_.size()) return;
  int current = -1;  // the sky's program is bound now
  gl::Enable(GL_CULL_FACE);  // only the near side of a pane: its far side would tint twice
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawBatches(frame, view, from, order_.size(), current);
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

void SceneRenderer::DrawPools(const RenderFrame& frame, const Mat4& viewProj, float weight) {
  if (frame.lighting.pools.empty()) return;
  gl::UseProgram(poolProgram_);
  gl::UniformMatrix4fv(poolViewProj_, 1, GL_FALSE, viewProj.m);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_DST_COLOR, GL_ONE);  // what is there, lit once more by the lamp
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::DepthFunc(GL_LEQUAL);
  DrawItem flat;
  flat.shape = Shape::Plane;
  GpuMesh& plane = MeshFor(flat, frame, 0);
  gl::BindVertexArray(plane.vao);
  for (const LightPool& p : frame.lighting.pools) {
    const Vec3 side = Cross(p.normal, p.axis).Normalized();
    Mat4 m;
    const Vec3 x = p.axis * (2 * p.major), y = p.normal, z = side * (2 * p.minor), at = p.centre + p.normal * kPoolLift;
    m.at(0, 0) = x.x; m.at(1, 0) = x.y; m.at(2, 0) = x.z;
    m.at(0, 1) = y.x; m.at(1, 1) = y.y; m.at(2, 1) = y.z;
    m.at(0, 2) = z.x; m.at(1, 2) = z.y; m.at(2, 2) = z.z;
    m.at(0, 3) = at.x; m.at(1, 3) = at.y; m.at(2, 3) = at.z;
    gl::UniformMatrix4fv(poolModel_, 1, GL_FALSE, m.m);
    gl::Uniform3f(poolColor_, p.color.r * weight, p.color.g * weight, p.color.b * weight);
    gl::DrawElements(GL_TRIANGLES, plane.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
  gl::DepthFunc(GL_LESS);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_CULL_FACE);
}

}  // namespace truck::render
