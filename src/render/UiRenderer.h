#pragma once
// Immediate 2D drawing over the scene: rectangles, images and text in pixel coordinates, batched
// by texture; and the UI element list with the looks of each kind and interaction state.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Font.h"
#include "render/Gl.h"
#include "render/UiLayout.h"

namespace truck::render {

class TextureCache;

struct UiState {
  int hovered = -1, pressed = -1, focused = -1;
  bool caretVisible = true;
};

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, const Font* font);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Begin(int width, int height);
  void Rect(const render::Rect& r, const Color& c, const std::string& texture = {});
  // A textured image turned `degrees` anticlockwise about its centre (the on-screen wheel).
  void TurnedImage(const render::Rect& r, const Color& c, const std::string& texture, float degrees);
  void Text(const std::string& text, const render::Rect& box, const Color& c, const TextSettings& s);
  void Elements(const std::vector<UiElement>& elements, const UiState& state);
  void End();  // draws everything added since Begin
  int lastDrawCalls() const { return drawCalls_; }

 private:
  struct Batch {
    GLuint texture;  // 0: solid colour
    bool opaque;     // solid and alpha 1: drawn without blending
    std::size_t first, count;  // vertices
  };
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c, GLuint tex);

  TextureCache& textures_;
  const Font* font_;
  // The size each label was fitted to, by its text and box: fitting lays a text out several
  // times, and the same labels come back every frame.
  float FittedSize(const std::string& text, const render::Rect& box, const TextSettings& s);
  std::unordered_map<std::string, float> fitted_;
  GLuint program_ = 0, solidProgram_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  GLint uScreen_ = -1, uTex_ = -1, uSolidScreen_ = -1;
  std::vector<float> vertices_;
  std::vector<Batch> batches_;
  std::size_t capacity_ = 0;
  int width_ = 0, height_ = 0, drawCalls_ = 0;
  float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace truck::render
