/*
 * Draws the sky as one triangle on the far plane, working out a view direction per pixel and
 * colouring it from a three-colour gradient or from six face images. Draw and Summary both get
 * their face data from Faces, which loads a set on first use and then serves it from a map, so
 * whichever runs first pays for the loading. Summary reduces the same sky to three colours without
 * drawing. Everything here, including destruction, needs the GL context current.
 */
#include "render/SkyRenderer.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/Log.h"
#include "render/Shader.h"

namespace truck::render {
namespace {

// Depth is z / w = 1, the far plane, so the sky passes only where nothing nearer was drawn. The
// direction is left unnormalised because it varies linearly over the screen and so interpolates
// exactly; the fragment stages cope with any length.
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

// y is the sine of the elevation: 0 at the horizon gives t = 0 and pure uHorizon, while straight
// up or down gives t = 1 and pure uTop or uGround. Exponents below 1 make the colour leave the
// horizon quickly.
const char* kGradientFs = R"(#version 330 core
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

// Faces are the images seen looking along +z (front), -z (back), -x (left), +x (right), +y (up,
// its lower edge meeting the front's upper edge) and -y (down, its upper edge meeting the
// front's lower edge), each upright with +y up, as a viewer inside the box sees them. Mixing
// modes by the mixing material's numbers: 0 linear, 1 maximum, 2 add, 3 subtract, 4 multiply,
// 5 smoothstep.
const char* kFacesFs = R"(#version 330 core
in vec3 vDir;
uniform sampler2DArray uFacesA;
uniform sampler2DArray uFacesB;
uniform float uBlend;
uniform int uMode;
uniform vec3 uTint;
uniform vec2 uRotation;  // cos, sin of minus the sky's turn
uniform float uInvert;
out vec4 fragColor;
vec3 faceCoord(vec3 d) {
  vec3 a = abs(d);
  vec2 uv;
  float layer;
  if (a.z >= a.x && a.z >= a.y) {
    layer = d.z > 0.0 ? 0.0 : 1.0;
    uv = vec2(d.z > 0.0 ? d.x : -d.x, d.y) / a.z;
  } else if (a.x >= a.y) {
    layer = d.x < 0.0 ? 2.0 : 3.0;
    uv = vec2(d.x < 0.0 ? d.z : -d.z, d.y) / a.x;
  } else {
    layer = d.y > 0.0 ? 4.0 : 5.0;
    uv = vec2(d.x, d.y > 0.0 ? -d.z : d.z) / a.y;
  }
  uv = uv * 0.5 + 0.5;
  return vec3(uv.x, 1.0 - uv.y, layer);
}
void main() {
  vec3 d = vec3(uRotation.x * vDir.x - uRotation.y * vDir.z, vDir.y, uRotation.y * vDir.x + uRotation.x * vDir.z);
  vec3 fc = faceCoord(d);
  vec3 c = texture(uFacesA, fc).rgb;
  if (uBlend > 0.0) {
    vec3 b = texture(uFacesB, fc).rgb;
    if (uMode == 1) c = mix(c, max(c, b), uBlend);
    else if (uMode == 2) c = c + b * uBlend;
    else if (uMode == 3) c = c - b * uBlend;
    else if (uMode == 4) c = mix(c, c * b, uBlend);
    else if (uMode == 5) c = mix(c, b, smoothstep(0.0, 1.0, uBlend));
    else c = mix(c, b, uBlend);
  }
  c = max(c, 0.0) * uTint;
  fragColor = vec4(mix(c, vec3(1.0) - c, uInvert), 1.0);
}
)";

// What a face that cannot be loaded shows: a plain overcast grey-blue, brighter above.
void PlaceholderFace(int face, int size, unsigned char* out) {
  // Row 0 is the top of the image. Side faces fade from 180, 190, 220 at the top towards 120, 130,
  // 150 at the bottom; face 4 is filled with the first colour and face 5 with the second, so the
  // edges roughly meet.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float up = face == 4 ? 1.0f : face == 5 ? 0.0f : 1.0f - static_cast<float>(y) / size;
      unsigned char* p = out + (static_cast<std::size_t>(y) * size + x) * 4;
      p[0] = static_cast<unsigned char>(120 + 60 * up);
      p[1] = static_cast<unsigned char>(130 + 60 * up);
      p[2] = static_cast<unsigned char>(150 + 70 * up);
      p[3] = 255;
    }
}

// Averages rows rowFrom up to but not including rowTo, scaling bytes to 0..1. An empty range gives
// black instead of dividing by zero.
Color Average(const unsigned char* px, int size, int rowFrom, int rowTo) {
  double r = 0, g = 0, b = 0;
  long n = 0;
  for (int y = rowFrom; y < rowTo; ++y)
    for (int x = 0; x < size; ++x, ++n) {
      const unsigned char* p = px + (static_cast<std::size_t>(y) * size + x) * 4;
      r += p[0];
      g += p[1];
      b += p[2];
    }
  const double k = n ? 1.0 / (255.0 * n) : 0;
  return {static_cast<float>(r * k), static_cast<float>(g * k), static_cast<float>(b * k), 1};
}

}  // namespace

SkyRenderer::SkyRenderer(std::string textureDir) : dir_(std::move(textureDir)) {
  gradientProgram_ = BuildProgram(kSkyVs, kGradientFs, "sky");
  facesProgram_ = BuildProgram(kSkyVs, kFacesFs, "six-sided sky");
  // One Uniforms layout serves both programs. A name that a program lacks yields location -1,
  // which GL ignores when a uniform is set.
  for (auto [program, u] : {std::pair{gradientProgram_, &g_}, std::pair{facesProgram_, &f_}}) {
    u->forward = gl::GetUniformLocation(program, "uForward");
    u->right = gl::GetUniformLocation(program, "uRight");
    u->up = gl::GetUniformLocation(program, "uUp");
    u->top = gl::GetUniformLocation(program, "uTop");
    u->horizon = gl::GetUniformLocation(program, "uHorizon");
    u->ground = gl::GetUniformLocation(program, "uGround");
    u->facesA = gl::GetUniformLocation(program, "uFacesA");
    u->facesB = gl::GetUniformLocation(program, "uFacesB");
    u->blend = gl::GetUniformLocation(program, "uBlend");
    u->mode = gl::GetUniformLocation(program, "uMode");
    u->tint = gl::GetUniformLocation(program, "uTint");
    u->rotation = gl::GetUniformLocation(program, "uRotation");
    u->invert = gl::GetUniformLocation(program, "uInvert");
  }
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  // The corners reach out to 3 so that this single triangle covers the whole -1..1 square, with no
  // diagonal seam as two triangles would have.
  const float tri[] = {-1, -1, 3, -1, -1, 3};
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  // The attribute captures the buffer bound at this moment, so vbo_ must be bound first. Index 0
  // matches the location declared in kSkyVs.
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  gl::BindVertexArray(0);
}

SkyRenderer::~SkyRenderer() {
  for (auto& [key, set] : sets_) gl::DeleteTextures(1, &set.texture);
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteProgram(gradientProgram_);
  gl::DeleteProgram(facesProgram_);
}

// Returns the cached set for these six names, building it on the first call. The reference stays
// valid as more sets are added, since map nodes do not move. Sets live until the renderer is
// destroyed, so new image contents under an old name are not picked up.
const SkyRenderer::FaceSet& SkyRenderer::Faces(const std::string (&names)[6]) {
  std::string key;
  for (const auto& n : names) key += n + "|";
  if (auto it = sets_.find(key); it != sets_.end()) return it->second;

  // Every face at the size of the first that loads; one that does not becomes a placeholder.
  struct Image {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
  } images[6];
  int size = 0;
  for (int f = 0; f < 6; ++f) {
    const std::string& n = names[f];
    if (n.empty()) continue;  // a blank stand-in, reported when the scene loaded
    // A name holding a path separator is not looked up on disk; it takes the same placeholder
    // route as a missing file.
    const bool plain = n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n != "..";
    const std::string path = dir_ + "/" + n + ".png";
    int channels = 0;
    if (plain && std::filesystem::exists(path))
      images[f].pixels = stbi_load(path.c_str(), &images[f].w, &images[f].h, &channels, 4);
    if (!images[f].pixels) {
      // insert reports true only the first time, so a face shared by several sets is warned about
      // once.
      if (reported_.insert(n).second) Log::Warning("[Render] sky face '" + n + "' could not be read; drawing a placeholder");
      continue;
    }
    // All layers of an array texture must have the same size, so the first loaded width, capped at
    // 1024, decides for all six.
    if (!size) size = std::min(images[f].w, 1024);
  }
  // With no face loaded, a small size is enough for the placeholders and keeps the texture from
  // being empty.
  if (!size) size = 16;
  std::vector<unsigned char> layers(static_cast<std::size_t>(size) * size * 4 * 6);
  for (int f = 0; f < 6; ++f) {
    unsigned char* out = layers.data() + static_cast<std::size_t>(f) * size * size * 4;
    const Image& im = images[f];
    if (!im.pixels) {
      PlaceholderFace(f, size, out);
      continue;
    }
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Nearest-pixel resampling, with width and height scaled separately so that a non-square
        // image is stretched to fill the square. For a 2048 wide image at size 1024, x = 3 reads
        // column 6; as x stays below size, sx stays below im.w.
        const int sx = x * im.w / size, sy = y * im.h / size;
        std::copy_n(im.pixels + (static_cast<std::size_t>(sy) * im.w + sx) * 4, 4, out + (static_cast<std::size_t>(y) * size + x) * 4);
      }
    stbi_image_free(im.pixels);
  }
  FaceSet set;
  gl::GenTextures(1, &set.texture);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, set.texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, 6, 0, GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which the
  // texture would be incomplete.
  gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering from blending in the opposite edge, which would show as lines
  // where faces meet.
  gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
  const std::size_t face = static_cast<std::size_t>(size) * size * 4;
  set.summary.top = Average(layers.data() + 4 * face, size, 0, size);
  set.summary.ground = Average(layers.data() + 5 * face, size, 0, size);
  Color h{0, 0, 0, 1};
  for (int f = 0; f < 4; ++f) {
    // Only the middle fifth of each side face counts as horizon: at size 1024 these are rows 409
    // to 613. The four sides weigh a quarter each.
    const Color c = Average(layers.data() + f * face, size, size * 2 / 5, size * 3 / 5);
    h = {h.r + c.r / 4, h.g + c.g / 4, h.b + c.b / 4, 1};
  }
  set.summary.horizon = h;
  return sets_.emplace(key, set).first->second;
}

SkyGradient SkyRenderer::Summary(const RenderFrame& frame) {
  const SkyFaces& s = frame.skyFaces;
  if (!s.enabled) return frame.sky;
  SkyGradient a = Faces(s.faces[0]).summary;
  if (s.blended && s.blend > 0) {
    const SkyGradient b = Faces(s.faces[1]).summary;
    const float t = s.blend;
    // The averages are mixed linearly, whatever blendMode says.
    a = {Lerp(a.top, b.top, t), Lerp(a.horizon, b.horizon, t), Lerp(a.ground, b.ground, t)};
  }
  const Color k{s.tint.r * s.exposure, s.tint.g * s.exposure, s.tint.b * s.exposure, 1};
  auto tinted = [&](const Color& c) {
    const Color t{c.r * k.r, c.g * k.g, c.b * k.b, 1};
    // Follows the end of the faces shader: tint first, then invert. A channel of 0.3 becomes 0.7
    // at invert 1.
    return Lerp(t, Color{1 - t.r, 1 - t.g, 1 - t.b, 1}, s.invert);
  };
  return {tinted(a.top), tinted(a.horizon), tinted(a.ground)};
}

void SkyRenderer::Draw(const RenderFrame& frame, float aspect) {
  const CameraView& c = frame.camera;
  // Half the vertical field of view, in radians: dividing by 360 rather than 180 does the halving.
  // 60 degrees gives ty = 0.577, and an aspect of 2 gives tx = 1.155.
  const float ty = std::tan(c.fieldOfView * 3.14159265f / 360.0f), tx = ty * aspect;
  const Vec3 fw = c.rotation.Rotate(Vec3::Forward()), r = c.rotation.Rotate(Vec3::Right()) * tx,
             u = c.rotation.Rotate(Vec3::Up()) * ty;
  const SkyFaces& s = frame.skyFaces;
  const Uniforms& un = s.enabled ? f_ : g_;
  gl::UseProgram(s.enabled ? facesProgram_ : gradientProgram_);
  gl::Uniform3f(un.forward, fw.x, fw.y, fw.z);
  gl::Uniform3f(un.right, r.x, r.y, r.z);
  gl::Uniform3f(un.up, u.x, u.y, u.z);
  if (s.enabled) {
    // Both sets are fetched before either is bound, because Faces binds and then unbinds on the
    // active unit while loading and would drop a texture already placed there.
    const GLuint a = Faces(s.faces[0]).texture;
    const bool mixed = s.blended && s.blend > 0;
    // Without mixing, the second sampler still gets a valid texture, though a blend of 0 keeps the
    // shader from reading it.
    const GLuint b = mixed ? Faces(s.faces[1]).texture : a;
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, a);
    gl::ActiveTexture(GL_TEXTURE2);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, b);
    // Uploads elsewhere bind to whichever unit is active, so unit 0 is selected again.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Uniform1i(un.facesA, 1);
    gl::Uniform1i(un.facesB, 2);
    gl::Uniform1f(un.blend, mixed ? s.blend : 0.0f);
    gl::Uniform1i(un.mode, s.blendMode);
    gl::Uniform3f(un.tint, s.tint.r * s.exposure, s.tint.g * s.exposure, s.tint.b * s.exposure);
    // Turning the sky one way means turning the lookup direction the other way. At rotation 90 the
    // pair is (0, -1), so a view along +z samples the +x face.
    const float a0 = -s.rotation * 3.14159265f / 180.0f;
    gl::Uniform2f(un.rotation, std::cos(a0), std::sin(a0));
    gl::Uniform1f(un.invert, s.invert);
  } else {
    gl::Uniform3f(un.top, frame.sky.top.r, frame.sky.top.g, frame.sky.top.b);
    gl::Uniform3f(un.horizon, frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b);
    gl::Uniform3f(un.ground, frame.sky.ground.r, frame.sky.ground.g, frame.sky.ground.b);
  }
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_DEPTH_TEST);
  // The sky's depth equals the cleared value of 1, which a strict less-than test would reject.
  gl::DepthFunc(GL_LEQUAL);
  gl::BindVertexArray(vao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  // Depth writes must be back on, as the mask also governs clearing the depth buffer. Culling
  // stays off and the depth function stays GL_LEQUAL after this call.
  gl::DepthMask(GL_TRUE);
}

}  // namespace truck::render
