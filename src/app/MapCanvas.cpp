/*
 * Draws shapes and text in software into one row-major pixel buffer, compiled only when
 * TRUCK_WINDOW is set. Line and Disc turn their shapes into polygons for FillPolygon, Outline is
 * built from those two, and Text samples the font's atlas through Glyphs. Both routes end in
 * Blend, which clips to the image and mixes into the buffer at once, so later calls cover earlier
 * ones. WritePng saves the buffer as it stands.
 */
#include "app/MapCanvas.h"

#if TRUCK_WINDOW
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "render/Font.h"

namespace truck {

MapCanvas::MapCanvas(int width, int height, Rgba background)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * height, background),
      font_(render::Font::LoadDefault()) {}

// Defined here, where render::Font is a complete type, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
MapCanvas::~MapCanvas() = default;

// Outside the image this gives the default Rgba, opaque black, which can't be told from a black
// pixel.
Rgba MapCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void MapCanvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  Rgba& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // Coverage scales the colour's alpha: alpha 200 at coverage 0.5 gives about 0.39. A written
  // pixel always ends with alpha 255.
  const float a = std::min(1.0f, coverage) * (c.a / 255.0f);
  if (a >= 0.999f) {
    d = {c.r, c.g, c.b, 255};
    return;
  }
  auto mix = [a](std::uint8_t src, std::uint8_t dst) {
    return static_cast<std::uint8_t>(std::lround(src * a + dst * (1 - a)));
  };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), 255};
}

// Scanline fill at pixel centres (even-odd), so shared edges neither overlap nor leave gaps.
void MapCanvas::FillPolygon(const std::vector<Vec2>& pts, Rgba colour, float opacity) {
  if (pts.size() < 3) return;
  float minY = pts[0].y, maxY = pts[0].y;
  for (const Vec2& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Clamped before the conversion: a point far off the picture must not overflow an int.
  const int y0 = static_cast<int>(std::floor(std::clamp(minY, 0.0f, static_cast<float>(height_))));
  // The lower bound of -1 keeps a polygon wholly above the image from touching row 0: y1 becomes
  // -1 and the loop doesn't run.
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::clamp(maxY, -1.0f, static_cast<float>(height_)))));
  std::vector<float> xs;
  for (int y = y0; y <= y1; ++y) {
    const float cy = y + 0.5f;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
      // Half-open test: a vertex exactly on the scanline counts for one side only, which keeps the
      // crossings paired. Horizontal edges never pass, so the division below can't be by zero.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
        xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    for (float& x : xs) x = std::clamp(x, -1.0f, static_cast<float>(width_) + 1);
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A span from 2.3 to 5.5 fills pixels 2 to 4; a neighbour starting at 5.5 begins at pixel 5.
      const int xa = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5f)));
      const int xb = std::min(width_ - 1, static_cast<int>(std::ceil(xs[i + 1] - 0.5f)) - 1);
      for (int x = xa; x <= xb; ++x) Blend(x, y, colour, opacity);
    }
  }
}

void MapCanvas::Line(Vec2 a, Vec2 b, float width, Rgba colour) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len < 1e-4f) {
    Disc(a, width / 2, colour);
    return;
  }
  const Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
  FillPolygon({{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}},
              colour);
}

// Closes the shape from the last point to the first; the discs fill the notches that square-ended
// lines leave at corners.
void MapCanvas::Outline(const std::vector<Vec2>& pts, float width, Rgba colour) {
  for (std::size_t i = 0; i < pts.size(); ++i) {
    Line(pts[i], pts[(i + 1) % pts.size()], width, colour);
    Disc(pts[i], width / 2, colour);
  }
}

void MapCanvas::Disc(Vec2 c, float r, Rgba colour) {
  std::vector<Vec2> pts;
  // Segments grow with the radius: 3 gives the minimum of 12, 20 gives 40, and 32 or more gives
  // 64.
  const int n = std::clamp(static_cast<int>(r * 2), 12, 64);
  for (int i = 0; i < n; ++i) {
    const float t = 6.2831853f * i / n;
    pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  FillPolygon(pts, colour);
}

float MapCanvas::MeasureText(std::string_view text, float size) const {
  return font_ ? font_->MeasureWidth(text, size) : 0;
}

// Uses font_ unchecked, so callers must first make sure that a font was loaded.
void MapCanvas::Glyphs(std::string_view text, Vec2 at, float size, Rgba colour, Vec2 offset) {
  render::TextSettings settings;
  settings.fontSize = size;
  settings.horizontal = render::HorizontalOverflow::Overflow;
  settings.vertical = render::VerticalOverflow::Overflow;
  const render::TextLayout layout =
      font_->Layout(text, at.x + offset.x, at.y + offset.y, 10000, size * 2, settings);
  const auto& atlas = font_->atlas();
  const int aw = font_->atlasWidth(), ah = font_->atlasHeight();
  for (const auto& q : layout.quads) {
    const int x0 = static_cast<int>(std::floor(q.x0)), x1 = static_cast<int>(std::ceil(q.x1));
    const int y0 = static_cast<int>(std::floor(q.y0)), y1 = static_cast<int>(std::ceil(q.y1));
    if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Maps the pixel's centre to its place in the quad's atlas rectangle; the nearest texel
        // then serves as coverage.
        const float u = q.u0 + (x + 0.5f - q.x0) / (q.x1 - q.x0) * (q.u1 - q.u0);
        const float v = q.v0 + (y + 0.5f - q.y0) / (q.y1 - q.y0) * (q.v1 - q.v0);
        const int ax = std::clamp(static_cast<int>(u * aw), 0, aw - 1);
        const int ay = std::clamp(static_cast<int>(v * ah), 0, ah - 1);
        Blend(x, y, colour, atlas[static_cast<std::size_t>(ay) * aw + ax] / 255.0f);
      }
  }
}

float MapCanvas::Text(std::string_view text, Vec2 at, float size, Rgba colour, bool halo) {
  if (!font_) return 0;
  // Eight shifted copies go down first so the text lands on top; the returned width leaves the
  // halo out.
  if (halo)
    for (float dx : {-1.5f, 0.0f, 1.5f})
      for (float dy : {-1.5f, 0.0f, 1.5f})
        if (dx != 0 || dy != 0) Glyphs(text, at, size, {255, 255, 255, 200}, {dx, dy});
  Glyphs(text, at, size, colour, {0, 0});
  return font_->MeasureWidth(text, size);
}

bool MapCanvas::WritePng(const std::string& path) const {
  // The row stride relies on Rgba being four packed bytes in r, g, b, a order.
  return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

}  // namespace truck
#endif
