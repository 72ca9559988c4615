#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Shader.h"
#include "render/TextureCache.h"

namespace truck::render {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iTexST;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vUv = aUv * iTexST.zw + iTexST.xy;
  vColor = iColor;
  vEmission = iEmission.rgb;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 albedo = vColor * texture(uTex, vUv);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // Hemisphere ambient: faces turned to the sky get the full term, faces to the ground less.
  vec3 ambient = uAmbient * mix(0.6, 1.0, n.y * 0.5 + 0.5);
  vec3 rgb = albedo.rgb * (ambient + uLightColor * diffuse) + vEmission;
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                        : mix(uHorizon, uGround, pow(-dir.y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

constexpr int kInstanceFloats = 16 + 4 + 4 + 4;

void SetColor(GLint loc, const Color& c, float scale = 1) { gl::Uniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
  meshProgram_ = BuildProgram(kMeshVs, kMeshFs, "mesh");
  skyProgram_ = BuildProgram(kSkyVs, kSkyFs, "sky");
  u_.viewProj = gl::GetUniformLocation(meshProgram_, "uViewProj");
  u_.cameraPos = gl::GetUniformLocation(meshProgram_, "uCameraPos");
  u_.lightDir = gl::GetUniformLocation(meshProgram_, "uLightDir");
  u_.lightColor = gl::GetUniformLocation(meshProgram_, "uLightColor");
  u_.ambient = gl::GetUniformLocation(meshProgram_, "uAmbient");
  u_.fogColor = gl::GetUniformLocation(meshProgram_, "uFogColor");
  u_.fogRange = gl::GetUniformLocation(meshProgram_, "uFogRange");
  u_.tex = gl::GetUniformLocation(meshProgram_, "uTex");
  sky_.forward = gl::GetUniformLocation(skyProgram_, "uForward");
  sky_.right = gl::GetUniformLocation(skyProgram_, "uRight");
  sky_.up = gl::GetUniformLocation(skyProgram_, "uUp");
  sky_.top = gl::GetUniformLocation(skyProgram_, "uTop");
  sky_.horizon = gl::GetUniformLocation(skyProgram_, "uHorizon");
  sky_.ground = gl::GetUniformLocation(skyProgram_, "uGround");
  gl::GenBuffers(1, &instanceVbo_);
  gl::GenVertexArrays(1, &skyVao_);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [k, m] : shapes_) Release(m);
  for (auto& [k, m] : heightFields_) Release(m);
  gl::DeleteBuffers(1, &instanceVbo_);
  gl::DeleteVertexArrays(1, &skyVao_);
  gl::DeleteProgram(meshProgram_);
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
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (int i = 0; i < 7; ++i) {
    gl::EnableVertexAttribArray(3 + i);
    gl::VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
    gl::VertexAttribDivisor(3 + i, 1);
  }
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

SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const DrawItem& item, const RenderFrame& frame) {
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
  auto it = shapes_.find(s);
  if (it == shapes_.end()) it = shapes_.emplace(s, Upload(MakeShape(s))).first;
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
  gl::Disable(GL_DEPTH_TEST);
  gl::BindVertexArray(skyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  gl::DepthMask(GL_TRUE);
}

void SceneRenderer::Draw(const RenderFrame& frame, int width, int height) {
  drawCalls_ = 0;
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  const Color& clear = frame.sky.horizon;
  gl::ClearColor(clear.r, clear.g, clear.b, 1);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!frame.camera.valid || width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  DrawSky(frame, aspect);

  const CameraView& cam = frame.camera;
  const float nearZ = std::max(cam.nearClip, 0.001f), farZ = std::max(cam.farClip, nearZ * 1.01f);
  const Mat4 viewProj = Mat4::Perspective(cam.fieldOfView, aspect, nearZ, farZ) * Mat4::View(cam.position, cam.rotation);
  const Lighting& L = frame.lighting;
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::UseProgram(meshProgram_);
  gl::UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.m);
  gl::Uniform3f(u_.cameraPos, cam.position.x, cam.position.y, cam.position.z);
  const Vec3 ld = L.lightDirection.Normalized();
  gl::Uniform3f(u_.lightDir, ld.x, ld.y, ld.z);
  SetColor(u_.lightColor, L.lightColor, L.lightEnabled ? L.lightIntensity : 0.0f);
  SetColor(u_.ambient, L.ambient);
  SetColor(u_.fogColor, L.fogColor);
  gl::Uniform2f(u_.fogRange, L.fog ? L.fogStart : 0.0f, L.fog ? L.fogEnd : 0.0f);
  gl::Uniform1i(u_.tex, 0);
  gl::ActiveTexture(GL_TEXTURE0);

  // Batch by mesh and texture so a scene of thousands of objects is a handful of draw calls.
  std::vector<std::size_t> order(frame.items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto key = [&](const DrawItem& d) {
    return std::make_tuple(static_cast<int>(d.shape), d.shape == Shape::HeightField ? d.heightFieldId : -1, std::cref(d.texture));
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return key(frame.items[a]) < key(frame.items[b]);
  });
  instanceData_.resize(frame.items.size() * kInstanceFloats);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const DrawItem& d = frame.items[order[k]];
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

  for (std::size_t start = 0; start < order.size();) {
    const DrawItem& first = frame.items[order[start]];
    std::size_t end = start + 1;
    while (end < order.size() && key(frame.items[order[end]]) == key(first)) ++end;
    GpuMesh& mesh = MeshFor(first, frame);
    gl::BindTexture(GL_TEXTURE_2D, textures_.Get(first.texture));
    gl::BindVertexArray(mesh.vao);
    // Point the instance attributes at this batch's slice of the shared buffer.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (int i = 0; i < 7; ++i)
      gl::VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((start * kInstanceFloats + static_cast<std::size_t>(i) * 4) * sizeof(float)));
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
    ++drawCalls_;
    start = end;
  }
  gl::BindVertexArray(0);
}

}  // namespace truck::render
