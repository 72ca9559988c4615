#pragma once
// A small software canvas for the level map: filled polygons, thick lines, discs and text
// blended into an RGBA image, written as PNG. No OpenGL, so the map draws in headless runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Vec2.h"

namespace truck {
namespace render {
class Font;
}

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

class MapCanvas {
 public:
  MapCanvas(int width, int height, Rgba background);
  ~MapCanvas();
  int width() const { return width_; }
  int height() const { return height_; }
  Rgba At(int x, int y) const;

  // `opacity` in [0, 1] scales the colour's own alpha.
  void FillPolygon(const std::vector<Vec2>& points, Rgba colour, float opacity = 1);
  void Outline(const std::vector<Vec2>& points, float width, Rgba colour);
  void Line(Vec2 a, Vec2 b, float width, Rgba colour);
  void Disc(Vec2 centre, float radius, Rgba colour);
  // Text with its top-left corner at `at` (pixels); a light halo keeps it readable on any ground.
  // Returns the text's width; draws nothing (returns 0) when no font could be loaded.
  float Text(std::string_view text, Vec2 at, float size, Rgba colour, bool halo = true);
  float MeasureText(std::string_view text, float size) const;

  bool WritePng(const std::string& path) const;

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  void Glyphs(std::string_view text, Vec2 at, float size, Rgba colour, Vec2 offset);
  int width_, height_;
  std::vector<Rgba> pixels_;
  std::unique_ptr<render::Font> font_;
};

}  // namespace truck
