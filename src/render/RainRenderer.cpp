#include "render/RainRenderer.h"

#include <cmath>

#include "render/Shader.h"

namespace truck::render {
namespace {

// A drop falls at about the speed of real rain and is drawn as the streak it makes in the
// time of a frame or two; a little wind slants it.
const char* kRainVs = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uSize;
uniform float uTime;
const float kFallSpeed = 9.0;  // m/s
const float kStreak = 0.05;    // s of fall one streak shows
const vec2 kWind = vec2(0.8, 0.3);  // m/s
float hash(uint n) {
  n = (n << 13u) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  return float(n & 0x7fffffffu) / float(0x7fffffff);
}
void main() {
  uint drop = uint(gl_VertexID / 2);
  float hx = hash(drop * 3u), hz = hash(drop * 3u + 1u), phase = hash(drop * 3u + 2u);
  float fall = mod(uTime * kFallSpeed + phase * uSize.y, uSize.y);
  vec3 p = vec3(uTop.x + hx * uSize.x, uTop.y - fall, uTop.z + hz * uSize.z);
  p.xz += kWind * (fall / kFallSpeed);
  // The copy of the box nearest the camera, so it rains wherever the camera goes.
  p += uSize * floor((uCamera - p) / uSize + 0.5);
  if ((gl_VertexID & 1) == 1) p += vec3(kWind.x, kFallSpeed, kWind.y) * kStreak;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kRainFs = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace

RainRenderer::RainRenderer() {
  program_ = BuildProgram(kRainVs, kRainFs, "rain");
  viewProj_ = gl::GetUniformLocation(program_, "uViewProj");
  camera_ = gl::GetUniformLocation(program_, "uCamera");
  top_ = gl::GetUniformLocation(program_, "uTop");
  size_ = gl::GetUniformLocation(program_, "uSize");
  time_ = gl::GetUniformLocation(program_, "uTime");
  color_ = gl::GetUniformLocation(program_, "uColor");
  gl::GenVertexArrays(1, &vao_);  // the core profile draws only with a vertex array bound
}

RainRenderer::~RainRenderer() {
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteProgram(program_);
}

int RainRenderer::Draw(const RenderFrame& frame, const Mat4& viewProj) {
  if (frame.rain.empty()) return 0;
  gl::UseProgram(program_);
  gl::UniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
  const Vec3 c = frame.camera.position;
  gl::Uniform3f(camera_, c.x, c.y, c.z);
  // Wrapped to one fall cycle of a long while, so float time keeps its precision.
  gl::Uniform1f(time_, static_cast<float>(std::fmod(frame.time, 3600.0)));
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_FALSE);
  gl::BindVertexArray(vao_);
  int drawn = 0;
  for (const RainField& r : frame.rain) {
    gl::Uniform3f(top_, r.top.x, r.top.y, r.top.z);
    gl::Uniform3f(size_, r.size.x, r.size.y, r.size.z);
    gl::Uniform4f(color_, r.color.r, r.color.g, r.color.b, r.color.a);
    gl::DrawArrays(GL_LINES, 0, 2 * r.count);
    drawn += r.count;
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  return drawn;
}

}  // namespace truck::render
