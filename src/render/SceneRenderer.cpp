#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Shader.h"
#include "render/TextureCache.h"

namespace truck::render {
namespace {

// Lighting is worked out per vertex: llvmpipe's fragment stage is what a 720p frame pays for,
// and flat-sided primitives lose nothing by it. Fog goes per vertex too for objects small
// against their distance (the interpolated distance is then off by far less than a colour
// step); big ones such as a ground plane, whose corners may lie far beyond the fog while its
// middle is near, get it per pixel (PIXEL_FOG). Every varying costs triangle setup and
// interpolation, so untextured variants carry just one colour and the fog term.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFog;  // fog factor = distance * x + y, before clamping
out vec4 vColor;
#ifdef TEXTURED
layout(location = 2) in vec2 aUv;
layout(location = 9) in vec4 iTexST;
out vec3 vEmission;
out vec2 vUv;
#endif
#ifdef PIXEL_FOG
out vec3 vEye;
#else
out float vFog;
#endif
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  // Normals go through the inverse transpose of the model's 3x3 part, which is its cofactor
  // matrix over the determinant; only the determinant's sign survives the normalising.
  vec3 c0 = iModel[0].xyz, c1 = iModel[1].xyz, c2 = iModel[2].xyz, x = cross(c1, c2);
  vec3 n = normalize(mat3(x, cross(c2, c0), cross(c0, c1)) * aNormal) * sign(dot(c0, x));
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // Hemisphere ambient: faces turned to the sky get the full term, faces to the ground less.
  vec3 ambient = uAmbient * mix(0.6, 1.0, n.y * 0.5 + 0.5);
  vec3 lit = (ambient + uLightColor * diffuse) * iColor.rgb;
#ifdef TEXTURED
  vColor = vec4(lit, iColor.a);
  vEmission = iEmission.rgb;
  vUv = aUv * iTexST.zw + iTexST.xy;
#else
  vColor = vec4(lit + iEmission.rgb, iColor.a);
#endif
#ifdef PIXEL_FOG
  vEye = world.xyz - uCameraPos;
#else
  vFog = distance(world.xyz, uCameraPos) * uFog.x + uFog.y;
#endif
  gl_Position = uViewProj * world;
}
)";

// Sampling a texture costs llvmpipe more than the rest of the shader, so untextured items (most
// of a scene) use programs without it.
const char* kMeshFs = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef PIXEL_FOG
in vec3 vEye;
uniform vec2 uFog;
#else
in float vFog;
#endif
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef PIXEL_FOG
  float fog = clamp(length(vEye) * uFog.x + uFog.y, 0.0, 1.0);
#else
  float fog = clamp(vFog, 0.0, 1.0);
#endif
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
  fragColor = vec4(mix(vColor.rgb * t.rgb + vEmission, uFogColor, fog), vColor.a * t.a);
#else
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
#endif
}
)";

// The sky is one triangle over the whole screen at the far plane; the view direction is linear
// across the screen, so it is interpolated and the gradient worked out per pixel. Drawn last,
// only pixels no object covered get that far.
const char* kSkyVs = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
  vDir = uForward + aNdc.x * uRight + aNdc.y * uUp;
  gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  float y = vDir.y * inversesqrt(dot(vDir, vDir));
  bool above = y >= 0.0;
  float t = pow(abs(y), above ? 0.6 : 0.4);
  fragColor = vec4(mix(uHorizon, above ? uTop : uGround, t), 1.0);
}
)";

constexpr int kInstanceFloats = 28;
// Per-instance attributes: location, components, offset in floats.
constexpr int kInstanceAttribs[][3] = {{3, 4, 0},  {4, 4, 4},  {5, 4, 8},  {6, 4, 12},  // model
                                       {7, 4, 16}, {8, 4, 20}, {9, 4, 24}};             // colour, emission, texture

void PointInstances(std::size_t firstInstance) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (const auto& a : kInstanceAttribs)
    gl::VertexAttribPointer(static_cast<GLuint>(a[0]), a[1], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>((firstInstance * kInstanceFloats + static_cast<std::size_t>(a[2])) * sizeof(float)));
}

void SetColor(GLint loc, const Color& c, float scale = 1) { gl::Uniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
  // Index: textured * 2 + fog per pixel.
  const char* variants[4] = {"", "#define PIXEL_FOG 1\n", "#define TEXTURED 1\n",
                             "#define TEXTURED 1\n#define PIXEL_FOG 1\n"};
  for (int v = 0; v < 4; ++v) {
    const std::string head = std::string("#version 330 core\n") + variants[v];
    const std::string vs = head + kMeshVs, fs = head + kMeshFs;
    programs_[v].id = BuildProgram(vs.c_str(), fs.c_str(), v >= 2 ? "textured mesh" : "mesh");
  }
  for (MeshProgram& p : programs_) {
    p.viewProj = gl::GetUniformLocation(p.id, "uViewProj");
    p.cameraPos = gl::GetUniformLocation(p.id, "uCameraPos");
    p.lightDir = gl::GetUniformLocation(p.id, "uLightDir");
    p.lightColor = gl::GetUniformLocation(p.id, "uLightColor");
    p.ambient = gl::GetUniformLocation(p.id, "uAmbient");
    p.fogColor = gl::GetUniformLocation(p.id, "uFogColor");
    p.fog = gl::GetUniformLocation(p.id, "uFog");
    p.tex = gl::GetUniformLocation(p.id, "uTex");
  }
  skyProgram_ = BuildProgram(kSkyVs, kSkyFs, "sky");
  sky_.forward = gl::GetUniformLocation(skyProgram_, "uForward");
  sky_.right = gl::GetUniformLocation(skyProgram_, "uRight");
  sky_.up = gl::GetUniformLocation(skyProgram_, "uUp");
  sky_.top = gl::GetUniformLocation(skyProgram_, "uTop");
  sky_.horizon = gl::GetUniformLocation(skyProgram_, "uHorizon");
  sky_.ground = gl::GetUniformLocation(skyProgram_, "uGround");
  gl::GenBuffers(1, &instanceVbo_);
  gl::GenVertexArrays(1, &skyVao_);
  gl::GenBuffers(1, &skyVbo_);
  const float grid[] = {-1, -1, 3, -1, -1, 3};
  gl::BindVertexArray(skyVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof grid, grid, GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  gl::BindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [k, m] : shapes_) Release(m);
  for (auto& [k, m] : heightFields_) Release(m);
  gl::DeleteBuffers(1, &instanceVbo_);
  gl::DeleteVertexArrays(1, &skyVao_);
  gl::DeleteBuffers(1, &skyVbo_);
  for (MeshProgram& p : programs_) gl::DeleteProgram(p.id);
  gl::DeleteProgram(skyProgram_);
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
  GpuMesh m;
  gl::GenVertexArrays(1, &m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::GenBuffers(1, &m.ebo);
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, px)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, nx)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  // The per-instance attributes come from the shared instance buffer.
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (const auto& a : kInstanceAttribs) {
    gl::EnableVertexAttribArray(static_cast<GLuint>(a[0]));
    gl::VertexAttribDivisor(static_cast<GLuint>(a[0]), 1);
  }
  PointInstances(0);
  gl::BindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  return m;
}

void SceneRenderer::Release(GpuMesh& m) {
  gl::DeleteVertexArrays(1, &m.vao);
  gl::DeleteBuffers(1, &m.vbo);
  gl::DeleteBuffers(1, &m.ebo);
  m = {};
}

SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const DrawItem& item, const RenderFrame& frame, int lod) {
  if (item.shape == Shape::HeightField && item.heightFieldId >= 0 &&
      static_cast<std::size_t>(item.heightFieldId) < frame.heightFields.size()) {
    const HeightFieldData& hf = frame.heightFields[static_cast<std::size_t>(item.heightFieldId)];
    auto it = heightFields_.find(item.heightFieldId);
    if (it != heightFields_.end() && it->second.version != hf.version) {
      Release(it->second);
      heightFields_.erase(it);
      it = heightFields_.end();
    }
    if (it == heightFields_.end()) {
      GpuMesh m = Upload(MakeHeightField(hf.heights, hf.columns, hf.rows));
      m.version = hf.version;
      it = heightFields_.emplace(item.heightFieldId, m).first;
    }
    return it->second;
  }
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

void SceneRenderer::DrawSky(const RenderFrame& frame, float aspect) {
  const CameraView& c = frame.camera;
  const float ty = std::tan(c.fieldOfView * 3.14159265f / 360.0f), tx = ty * aspect;
  const Vec3 f = c.rotation.Rotate(Vec3::Forward()), r = c.rotation.Rotate(Vec3::Right()) * tx,
             u = c.rotation.Rotate(Vec3::Up()) * ty;
  gl::UseProgram(skyProgram_);
  gl::Uniform3f(sky_.forward, f.x, f.y, f.z);
  gl::Uniform3f(sky_.right, r.x, r.y, r.z);
  gl::Uniform3f(sky_.up, u.x, u.y, u.z);
  SetColor(sky_.top, frame.sky.top);
  SetColor(sky_.horizon, frame.sky.horizon);
  SetColor(sky_.ground, frame.sky.ground);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::BindVertexArray(skyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  gl::DepthMask(GL_TRUE);
}

void SceneRenderer::Draw(const RenderFrame& frame, int width, int height) {
  drawCalls_ = 0;
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_BLEND);
  // Meshes wind counter-clockwise seen from outside; the view's Z mirror turns that clockwise.
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CW);
  const Color& clear = frame.sky.horizon;
  gl::ClearColor(clear.r, clear.g, clear.b, 1);
  gl::DepthMask(GL_TRUE);
  if (!frame.camera.valid || width <= 0 || height <= 0) {
    gl::ClearColor(0, 0, 0, 1);  // no camera renders
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  gl::Clear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel left uncovered
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const CameraView& cam = frame.camera;
  const float nearZ = std::max(cam.nearClip, 0.001f), farZ = std::max(cam.farClip, nearZ * 1.01f);
  const Mat4 viewProj = Mat4::Perspective(cam.fieldOfView, aspect, nearZ, farZ) * Mat4::View(cam.position, cam.rotation);
  const Lighting& L = frame.lighting;
  const Vec3 ld = L.lightDirection.Normalized();
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::ActiveTexture(GL_TEXTURE0);

  // Batch by program, mesh and texture so thousands of objects are a handful of draw calls;
  // inside a batch, near objects first, so hidden pixels fail the depth test before shading.
  // Big items (a ground plane, the ones with fog per pixel) come after the rest: they lie
  // mostly behind the others, and their hidden part is then never shaded.
  struct Keyed {
    int pixelFog, textured, shape, lod, field;
    int mirrored;  // a negative scale turns the winding round
    const std::string* texture;
    float distance;
    std::size_t index;
  };
  std::vector<Keyed> order;
  order.reserve(frame.items.size());
  // Frustum planes in world space (inward normals) from the camera basis.
  const float ty = std::tan(cam.fieldOfView * 3.14159265f / 360.0f), tx = ty * aspect;
  const Vec3 fwd = cam.rotation.Rotate(Vec3::Forward()), right = cam.rotation.Rotate(Vec3::Right()),
             up = cam.rotation.Rotate(Vec3::Up());
  const Vec3 sides[4] = {(fwd * tx + right * -1.0f).Normalized(), (fwd * tx + right).Normalized(),
                         (fwd * ty + up * -1.0f).Normalized(), (fwd * ty + up).Normalized()};
  // Pixels per world unit at distance 1, for choosing the coarse meshes of small objects.
  const float pixelsPerUnit = static_cast<float>(height) / (2 * ty);
  const bool fog = L.fog && L.fogEnd > L.fogStart;
  const float fogScale = fog ? 1.0f / (L.fogEnd - L.fogStart) : 0.0f;
  culled_ = 0;
  triangles_ = 0;
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& d = frame.items[i];
    const Vec3 at{d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
    const Vec3 rel = at - cam.position;
    // Bounding sphere of the unit shape under the model's largest axis scale.
    const float sx = Vec3{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)}.Length();
    const float sy = Vec3{d.model.at(0, 1), d.model.at(1, 1), d.model.at(2, 1)}.Length();
    const float sz = Vec3{d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)}.Length();
    float radius = 0.87f * std::max({sx, sy, sz});
    if (d.shape == Shape::HeightField) radius = std::max(radius, 0.87f * Vec3{sx, sy, sz}.Length());
    const float depth = Dot(rel, fwd);
    bool outside = depth + radius < nearZ || depth - radius > farZ;
    for (const Vec3& n : sides) outside = outside || Dot(rel, n) < -radius;
    if (outside) {
      ++culled_;
      continue;
    }
    const int lod = depth > radius && radius * pixelsPerUnit / depth < 20 ? 1 : 0;
    const float det = Dot(Cross(Vec3{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)},
                                Vec3{d.model.at(0, 1), d.model.at(1, 1), d.model.at(2, 1)}),
                          Vec3{d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)});
    // Fog interpolated from the vertices misses the true distance by at most the sagitta of
    // the item's extent seen from the camera; per pixel once that could show.
    const float nearest = std::max(std::sqrt(Dot(rel, rel)) - radius, radius);
    const int pixelFog = fog && 4 * radius * radius / (8 * nearest) * fogScale > 1.0f / 512 ? 1 : 0;
    order.push_back({pixelFog, d.texture.empty() ? 0 : 1, static_cast<int>(d.shape), lod,
                     d.shape == Shape::HeightField ? d.heightFieldId : -1, det < 0 ? 1 : 0, &d.texture,
                     Dot(rel, rel), i});
  }
  auto sameBatch = [](const Keyed& a, const Keyed& b) {
    return a.pixelFog == b.pixelFog && a.textured == b.textured && a.shape == b.shape && a.lod == b.lod && a.field == b.field &&
           a.mirrored == b.mirrored && *a.texture == *b.texture;
  };
  std::sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
    if (a.pixelFog != b.pixelFog) return a.pixelFog < b.pixelFog;
    if (a.textured != b.textured) return a.textured < b.textured;
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.lod != b.lod) return a.lod < b.lod;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.field != b.field) return a.field < b.field;
    if (int c = a.texture->compare(*b.texture)) return c < 0;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
  instanceData_.resize(order.size() * kInstanceFloats);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const DrawItem& d = frame.items[order[k].index];
    float* p = &instanceData_[k * kInstanceFloats];
    std::copy(d.model.m, d.model.m + 16, p);
    p[16] = d.color.r; p[17] = d.color.g; p[18] = d.color.b; p[19] = d.color.a;
    p[20] = d.emission.r; p[21] = d.emission.g; p[22] = d.emission.b; p[23] = 0;
    p[24] = d.texOffsetX; p[25] = d.texOffsetY; p[26] = d.texScaleX; p[27] = d.texScaleY;
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = instanceData_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<std::size_t>(bytes, instanceCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());

  int current = -1;
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && sameBatch(order[end], order[start])) ++end;
    const DrawItem& first = frame.items[order[start].index];
    const int variant = order[start].textured * 2 + order[start].pixelFog;
    if (variant != current) {
      current = variant;
      const MeshProgram& p = programs_[current];
      gl::UseProgram(p.id);
      gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
      gl::Uniform3f(p.cameraPos, cam.position.x, cam.position.y, cam.position.z);
      gl::Uniform3f(p.lightDir, ld.x, ld.y, ld.z);
      SetColor(p.lightColor, L.lightColor, L.lightEnabled ? L.lightIntensity : 0.0f);
      SetColor(p.ambient, L.ambient);
      SetColor(p.fogColor, L.fogColor);
      gl::Uniform2f(p.fog, fogScale, -L.fogStart * fogScale);
      gl::Uniform1i(p.tex, 0);
    }
    GpuMesh& mesh = MeshFor(first, frame, order[start].lod);
    gl::FrontFace(order[start].mirrored ? GL_CCW : GL_CW);
    if (order[start].textured) gl::BindTexture(GL_TEXTURE_2D, textures_.Get(first.texture));
    gl::BindVertexArray(mesh.vao);
    // Point the instance attributes at this batch's slice of the shared buffer.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstances(start);
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
    ++drawCalls_;
    triangles_ += static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(end - start);
    start = end;
  }
  gl::BindVertexArray(0);
  // The sky goes last, at the far plane, so only pixels no object covered are shaded.
  DrawSky(frame, aspect);
}

}  // namespace truck::render
