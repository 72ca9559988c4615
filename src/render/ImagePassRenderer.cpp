/*
 * Redirects a scene into a colour and a depth texture, then draws both through one shader to the
 * default framebuffer. A frame runs Begin, the caller's scene drawing, then End, which relies on
 * the size and textures that Begin prepared. Resize does the allocation and records whether the
 * framebuffer is usable, and Begin turns that into its result. The object owns its GL names, so it
 * has to be created and destroyed with the context current and the gl pointers loaded.
 */
#include "render/ImagePassRenderer.h"

#include <algorithm>

#include "render/Shader.h"

namespace truck::render {
namespace {

// Needs no vertex buffer: vertex IDs 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole screen, with vUv running from 0 to 1 over the visible part.
const char* kPassVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Sharpening against the average of the four neighbours, vibrance (dull colours gain more
// saturation than vivid ones), brightness, contrast about mid grey, corners darkened over a
// smooth ramp, and the whole effect fading with distance towards the plain image.
const char* kPassFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform float uSharpness;
uniform float uVibrance;
uniform float uBrightness;
uniform float uContrast;
uniform float uEdge;
uniform float uEdgeSmooth;
uniform float uDepthFade;
uniform vec3 uNearFar;  // the depth buffer's near and far, and where the fade is full
out vec4 fragColor;
void main() {
  vec3 c = texture(uColor, vUv).rgb;
  vec3 around = texture(uColor, vUv + vec2(uTexel.x, 0.0)).rgb + texture(uColor, vUv - vec2(uTexel.x, 0.0)).rgb +
                texture(uColor, vUv + vec2(0.0, uTexel.y)).rgb + texture(uColor, vUv - vec2(0.0, uTexel.y)).rgb;
  vec3 s = c + (c - around * 0.25) * uSharpness;
  float luma = dot(s, vec3(0.299, 0.587, 0.114));
  float sat = max(s.r, max(s.g, s.b)) - min(s.r, min(s.g, s.b));
  s = mix(vec3(luma), s, 1.0 + (uVibrance - 1.0) * (1.0 - sat));
  s = ((s * uBrightness) - 0.5) * uContrast + 0.5;
  float z = texture(uDepth, vUv).r * 2.0 - 1.0;
  float eye = 2.0 * uNearFar.x * uNearFar.y / (uNearFar.y + uNearFar.x - z * (uNearFar.y - uNearFar.x));
  s = mix(s, c, uDepthFade * clamp(eye / uNearFar.z, 0.0, 1.0));
  float r = length(vUv - 0.5) * 1.41421;
  s *= 1.0 - uEdge * smoothstep(1.0 - 2.0 * uEdgeSmooth, 1.0, r);
  fragColor = vec4(clamp(s, 0.0, 1.0), 1.0);
}
)";

}  // namespace

ImagePassRenderer::ImagePassRenderer() {
  program_ = BuildProgram(kPassVs, kPassFs, "image effect");
  u_.color = gl::GetUniformLocation(program_, "uColor");
  u_.depth = gl::GetUniformLocation(program_, "uDepth");
  u_.texel = gl::GetUniformLocation(program_, "uTexel");
  u_.sharpness = gl::GetUniformLocation(program_, "uSharpness");
  u_.vibrance = gl::GetUniformLocation(program_, "uVibrance");
  u_.brightness = gl::GetUniformLocation(program_, "uBrightness");
  u_.contrast = gl::GetUniformLocation(program_, "uContrast");
  u_.edge = gl::GetUniformLocation(program_, "uEdge");
  u_.edgeSmooth = gl::GetUniformLocation(program_, "uEdgeSmooth");
  u_.depthFade = gl::GetUniformLocation(program_, "uDepthFade");
  u_.nearFar = gl::GetUniformLocation(program_, "uNearFar");
  // Stays empty, but a core profile refuses to draw without a vertex array bound.
  gl::GenVertexArrays(1, &vao_);
}

ImagePassRenderer::~ImagePassRenderer() {
  // If Resize never ran, these names are still 0, which GL's delete calls ignore.
  gl::DeleteFramebuffers(1, &fbo_);
  gl::DeleteTextures(1, &color_);
  gl::DeleteTextures(1, &depth_);
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteProgram(program_);
}

void ImagePassRenderer::Resize(int width, int height) {
  // The names are made once; later sizes only give the same textures new storage.
  if (!fbo_) {
    gl::GenFramebuffers(1, &fbo_);
    gl::GenTextures(1, &color_);
    gl::GenTextures(1, &depth_);
  }
  // Recorded even if the framebuffer turns out incomplete, so Begin does not retry a failed size
  // each frame.
  width_ = width;
  height_ = height;
  gl::BindTexture(GL_TEXTURE_2D, color_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (GLuint t : {color_, depth_}) {
    gl::BindTexture(GL_TEXTURE_2D, t);
    if (t == depth_)
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, the texture would
    // count as incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Clamping keeps the sharpening's neighbour samples at the border from wrapping round to the
    // opposite edge.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  complete_ = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ImagePassRenderer::Begin(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // The stored size starts at 0 x 0, so the first valid call always allocates.
  if (width != width_ || height != height_) Resize(width, height);
  if (!complete_) return false;
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void ImagePassRenderer::End(const ImagePass& pass, const CameraView& camera, float depthFar) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width_, height_);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::UseProgram(program_);
  // Unit 1 is bound first so that unit 0 is the active one afterwards.
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, depth_);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, color_);
  gl::Uniform1i(u_.color, 0);
  gl::Uniform1i(u_.depth, 1);
  gl::Uniform2f(u_.texel, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
  gl::Uniform1f(u_.sharpness, pass.sharpness);
  gl::Uniform1f(u_.vibrance, pass.vibrance);
  gl::Uniform1f(u_.brightness, pass.brightness);
  gl::Uniform1f(u_.contrast, pass.contrast);
  gl::Uniform1f(u_.edge, std::clamp(pass.edgeDarkness, 0.0f, 1.0f));
  gl::Uniform1f(u_.edgeSmooth, std::clamp(pass.edgeSmooth, 0.0f, 1.0f));
  gl::Uniform1f(u_.depthFade, std::clamp(pass.depthFade, 0.0f, 1.0f));
  const float nearZ = std::max(camera.nearClip, 0.001f);
  const float farZ = std::max(camera.farClip, nearZ * 1.01f);
  // The shader rebuilds distance with the depth buffer's own far end but completes the fade at the
  // camera's. With a far clip of 1000 and depthFar of 5000 it gets 5000 and 1000.
  gl::Uniform3f(u_.nearFar, nearZ, std::max(depthFar, farZ), farZ);
  gl::BindVertexArray(vao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::BindVertexArray(0);
  // Only the depth test is turned back on; blending and culling stay off for whatever draws next.
  gl::Enable(GL_DEPTH_TEST);
}

}  // namespace truck::render
