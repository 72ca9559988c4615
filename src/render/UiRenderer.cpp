/*
 * Collects a frame's 2D shapes as triangles in memory and draws them in one pass. Begin empties
 * the lists, the drawing calls append six vertices per quad, and End uploads them all and issues
 * one draw call per batch. Batches keep the order of the calls, because later shapes must cover
 * earlier ones. Elements turns the UI list into the same rectangles, images and texts, with
 * colours chosen by interaction state.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/Shader.h"
#include "render/TextureCache.h"

namespace truck::render {
namespace {
// Pixels with y down become clip space with y up: on a 720 pixel high screen y = 0 maps to 1 and y
// = 720 to -1.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";
// Solid panels skip the texture fetch: a full-screen panel is a large share of a frame.
const char* kSolidFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
// Two floats of position, two of texture coordinates and four of colour. The attribute offsets in
// the constructor and the vertices written by Quad and TurnedImage must agree with this layout.
constexpr int kVertexFloats = 8;

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Needs a current OpenGL context. The cache is held by reference and the font by pointer, so both
// must outlive the renderer; a null font is allowed and means no text is drawn.
UiRenderer::UiRenderer(TextureCache& textures, const Font* font) : textures_(textures), font_(font) {
  program_ = BuildProgram(kUiVs, kUiFs, "ui");
  solidProgram_ = BuildProgram(kUiVs, kSolidFs, "solid ui");
  uScreen_ = gl::GetUniformLocation(program_, "uScreen");
  uSolidScreen_ = gl::GetUniformLocation(solidProgram_, "uScreen");
  uTex_ = gl::GetUniformLocation(program_, "uTex");
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindVertexArray(vao_);
  // The vertex array remembers the buffer bound when each attribute pointer is set, so the buffer
  // is bound first. End can later resize its storage without setting the pointers again.
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kVertexFloats * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  gl::BindVertexArray(0);
  if (font_) {
    // Coverage goes to alpha over white so text and solid quads share the shader and texture.
    std::vector<unsigned char> rgba(font_->atlas().size() * 4);
    for (std::size_t i = 0; i < font_->atlas().size(); ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = font_->atlas()[i];
    }
    // Uploaded without mipmaps, so Put never halves it. The cache owns the texture, which is why
    // the destructor leaves it alone.
    atlas_ = textures_.Put("__font_atlas", rgba.data(), font_->atlasWidth(), font_->atlasHeight(), true);
    whiteU_ = (font_->atlasWidth() - 1.0f) / font_->atlasWidth();
    whiteV_ = (font_->atlasHeight() - 1.0f) / font_->atlasHeight();
  } else {
    atlas_ = textures_.white();
    whiteU_ = whiteV_ = 0.5f;
  }
}

UiRenderer::~UiRenderer() {
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteProgram(program_);
  gl::DeleteProgram(solidProgram_);
}

void UiRenderer::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  batches_.clear();
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      const Color& c, GLuint tex) {
  if (c.a <= 0) return;
  const std::size_t first = vertices_.size() / kVertexFloats;
  const bool opaque = tex == 0 && c.a >= 1;
  // Only the last batch may grow; joining an earlier one would change what covers what. A solid
  // panel, a text and another solid panel therefore make three batches. Colour is stored per
  // vertex, so a change of colour alone starts no new batch unless it changes opacity.
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().opaque != opaque)
    batches_.push_back({tex, opaque, first, 0});
  const float v[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                         {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  for (const auto& p : v) vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
  batches_.back().count += 6;
}

void UiRenderer::Rect(const render::Rect& r, const Color& c, const std::string& texture) {
  // Texture 0 selects the solid shader in End. A name that fails to load has the white texture's
  // id instead and goes through the textured shader.
  if (texture.empty()) Quad(r.x, r.y, r.x + r.w, r.y + r.h, whiteU_, whiteV_, whiteU_, whiteV_, c, 0);
  else Quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, c, textures_.Get(texture));
}

void UiRenderer::TurnedImage(const render::Rect& r, const Color& c, const std::string& texture, float degrees) {
  if (c.a <= 0) return;
  const GLuint tex = textures_.Get(texture);
  const std::size_t first = vertices_.size() / kVertexFloats;
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().opaque)
    batches_.push_back({tex, false, first, 0});
  // Screen y grows downwards: anticlockwise on screen is a negative turn in these coordinates.
  const float a = -degrees * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, hx = r.w / 2, hy = r.h / 2;
  // Turns an offset from the centre. For 90 degrees ca is 0 and sa is -1, so the middle of the top
  // edge, (0, -hy), lands at (cx - hy, cy), on the left.
  auto corner = [&](float dx, float dy, float u, float v) {
    vertices_.insert(vertices_.end(), {cx + dx * ca - dy * sa, cy + dx * sa + dy * ca, u, v, c.r, c.g, c.b, c.a});
  };
  corner(-hx, -hy, 0, 0), corner(hx, -hy, 1, 0), corner(hx, hy, 1, 1);
  corner(-hx, -hy, 0, 0), corner(hx, hy, 1, 1), corner(-hx, hy, 0, 1);
  batches_.back().count += 6;
}

void UiRenderer::Text(const std::string& text, const render::Rect& box, const Color& c, const TextSettings& s) {
  if (!font_ || text.empty()) return;
  TextSettings fitted = s;
  // The size is fitted before the layout, so the glyphs are placed at the size they are drawn
  // with.
  fitted.fontSize = FittedSize(text, box, s);
  TextLayout layout = font_->Layout(text, box.x, box.y, box.w, box.h, fitted);
  for (const GlyphQuad& q : layout.quads) Quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c, atlas_);
}

float UiRenderer::FittedSize(const std::string& text, const render::Rect& box, const TextSettings& s) {
  constexpr std::size_t kMaxKept = 4096;  // labels; past this the cache starts again
  // The key holds the box's size but not its position, so a moving label keeps its entry. Any
  // further setting that affects the fit has to join the key, or labels would share a wrong size.
  std::string key = text;
  for (float v : {box.w, box.h, s.fontSize, s.lineSpacing, static_cast<float>(s.horizontal)}) {
    key += '\x1f';
    key += std::to_string(v);
  }
  if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  if (fitted_.size() >= kMaxKept) fitted_.clear();
  // The lower limit for a 30 pixel font is 18 pixels.
  const float size = font_->FitSize(text, box.w, box.h, s, s.fontSize * kMinTextFitScale);
  fitted_.emplace(std::move(key), size);
  return size;
}

// The indices in state are positions in this same list, so both must come from the same frame's
// elements.
void UiRenderer::Elements(const std::vector<UiElement>& elements, const UiState& state) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    const int idx = static_cast<int>(i);
    Color tint = e.normalColor;
    // Disabled wins over pressed, and pressed over hovered. Images and free texts ignore the tint.
    if (!e.interactable) tint = e.disabledColor;
    else if (state.pressed == idx) tint = e.pressedColor;
    else if (state.hovered == idx) tint = e.highlightedColor;
    const render::Rect& r = e.rect;
    switch (e.kind) {
      case UiElement::Kind::Image:
        if (e.angle != 0 && !e.texture.empty()) TurnedImage(r, e.color, e.texture, e.angle);
        else Rect(r, e.color, e.texture);
        break;
      case UiElement::Kind::Text:
        Text(e.text, r, e.textColor, e.textSettings);
        break;
      case UiElement::Kind::Button:
        Rect(r, Mul(e.color, tint), e.texture);
        if (!e.text.empty()) {
          TextSettings s = e.textSettings;
          s.anchor = TextAnchor::MiddleCenter;
          Text(e.text, r, e.textColor, s);
        }
        break;
      case UiElement::Kind::Slider: {
        const float v = std::clamp(e.value, 0.0f, 1.0f);
        // A slider's colour alpha fades the whole control: at 0 it is a bare drag area over a
        // picture of its own (the steering wheel's grip).
        const float a = e.color.a;
        if (a <= 0.0f) break;
        // The bar is centred in height: in a 20 pixel high control it starts 7 pixels down and is
        // 6 high.
        const render::Rect bar{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
        Rect(bar, Color{0.25f, 0.25f, 0.25f, 0.9f * a});
        Rect({bar.x, bar.y, bar.w * v, bar.h}, Mul(e.color, tint));
        // The knob is 12 pixels wide at a height of 20 and never under 8. It is centred on the
        // value, so at 0 and 1 half of it reaches past the bar.
        const float hw = std::max(r.h * 0.6f, 8.0f);
        Rect({r.x + r.w * v - hw * 0.5f, r.y, hw, r.h}, Mul(Color{1, 1, 1, a}, tint));
        break;
      }
      case UiElement::Kind::Toggle: {
        // The whole control is its face, so a label over it stays inside; on, it is lit along
        // its lower edge.
        const float s = std::min(r.w, r.h);
        Rect(r, Mul(e.color, tint));
        if (e.isOn) Rect({r.x, r.y + r.h - s * 0.14f, r.w, s * 0.14f}, Color{0.2f, 0.85f, 0.3f, 1});
        if (!e.text.empty()) {
          TextSettings ts = e.textSettings;
          ts.anchor = TextAnchor::MiddleLeft;
          // The text starts 1.3 times the smaller side from the left: in a 160x20 toggle, 26
          // pixels in with 134 left.
          Text(e.text, {r.x + s * 1.3f, r.y, r.w - s * 1.3f, r.h}, e.textColor, ts);
        }
        break;
      }
      case UiElement::Kind::InputField: {
        Rect(r, Mul(e.color, tint));
        const render::Rect inner{r.x + 8, r.y, r.w - 16, r.h};
        TextSettings ts = e.textSettings;
        ts.anchor = TextAnchor::MiddleLeft;
        ts.horizontal = HorizontalOverflow::Overflow;
        // A text longer than the field shows its end instead of running out over the panel.
        const std::string shown =
            font_ ? std::string(font_->TailThatFits(e.text, ts.fontSize, inner.w)) : e.text;
        if (e.text.empty()) Text(e.placeholder, inner, Color{0.5f, 0.5f, 0.5f, 1}, ts);
        else Text(shown, inner, e.textColor, ts);
        if (state.focused == idx && state.caretVisible && font_) {
          // The caret follows the shortened text, not the whole one, so it stays beside the last
          // visible character.
          const float x = inner.x + font_->MeasureWidth(shown, ts.fontSize) + 1;
          Rect({x, r.y + r.h * 0.2f, 2, r.h * 0.6f}, e.textColor);
        }
        break;
      }
    }
  }
}

void UiRenderer::End() {
  // Reset before the early return, so an empty frame reports no draw calls.
  drawCalls_ = 0;
  if (batches_.empty() || width_ <= 0 || height_ <= 0) return;
  gl::Viewport(0, 0, width_, height_);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so both programs get the screen size before the loop starts
  // switching between them.
  gl::UseProgram(solidProgram_);
  gl::Uniform2f(uSolidScreen_, static_cast<float>(width_), static_cast<float>(height_));
  gl::UseProgram(program_);
  gl::Uniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  gl::Uniform1i(uTex_, 0);
  // These mirror the state set just above, the textured program in use and blending on. If they
  // disagreed with it, the first batch could be drawn with the wrong program or blending.
  bool solid = false, blend = true;
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(float);
  // The buffer only grows, at least doubling: with 10000 bytes held and 12000 needed it becomes
  // 20000, so a slowly growing UI seldom reallocates.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  for (const Batch& b : batches_) {
    if ((b.texture == 0) != solid) {
      solid = b.texture == 0;
      gl::UseProgram(solid ? solidProgram_ : program_);
    }
    // Blending reads every pixel back; opaque panels and buttons go without.
    if (b.opaque == blend) {
      blend = !b.opaque;
      if (blend) gl::Enable(GL_BLEND);
      else gl::Disable(GL_BLEND);
    }
    if (!solid) gl::BindTexture(GL_TEXTURE_2D, b.texture);
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++drawCalls_;
  }
  gl::BindVertexArray(0);
  // Blending is switched off again, but depth testing and face culling stay disabled for whatever
  // draws next.
  gl::Disable(GL_BLEND);
}

}  // namespace truck::render
