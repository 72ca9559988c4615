#pragma once
// A font baked into one atlas bitmap with stb_truetype, and text layout over it: word wrap,
// horizontal and vertical overflow, alignment inside a rectangle. Layout needs no OpenGL.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace truck::render {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, y down
  float u0, v0, u1, v1;
};

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
  float fontSize = 24;  // pixels
  float lineSpacing = 1;
  HorizontalOverflow horizontal = HorizontalOverflow::Wrap;
  VerticalOverflow vertical = VerticalOverflow::Truncate;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<std::string> lines;  // the text of each line kept, for tests and tools
  float width = 0, height = 0;     // extent of the kept lines
};

class Font {
 public:
  // Loads a TrueType file; returns nullptr (and logs) when it cannot be read.
  static std::unique_ptr<Font> Load(const std::string& path);
  // The default UI font: setting "font" or the system DejaVu Sans.
  static std::unique_ptr<Font> LoadDefault();

  float Advance(std::uint32_t codepoint, float fontSize) const;
  float MeasureWidth(std::string_view text, float fontSize) const;
  // The longest end of `text` no wider than `width`, cut between whole UTF-8 characters: what a
  // one-line entry shows of a text longer than itself, the end where the caret is.
  std::string_view TailThatFits(std::string_view text, float fontSize, float width) const;
  float LineHeight(float fontSize) const { return fontSize * lineGap_; }
  // Whether `text` at settings.fontSize fits a width x height box whole: every line kept, no
  // word broken inside itself, no line wider than the box.
  bool Fits(std::string_view text, float width, float height, const TextSettings& settings) const;
  // The largest size from settings.fontSize down to minSize at which the text fits (minSize when
  // none does): a label shrinks to fit its rectangle instead of spilling out of it.
  float FitSize(std::string_view text, float width, float height, const TextSettings& settings,
                float minSize) const;
  // Lays `text` out in a box of width x height at (x, y) (pixels, y down).
  TextLayout Layout(std::string_view text, float x, float y, float width, float height,
                    const TextSettings& settings) const;

  int atlasWidth() const { return atlasW_; }
  int atlasHeight() const { return atlasH_; }
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }  // one byte coverage per pixel

 private:
  Font() = default;
  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen at bakeSize
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph* Find(std::uint32_t cp) const;

  std::vector<std::uint8_t> file_;
  std::vector<std::uint8_t> atlas_;
  int atlasW_ = 0, atlasH_ = 0;
  float bakeSize_ = 48, ascent_ = 0.8f, lineGap_ = 1.2f;
  std::vector<Glyph> glyphs_;  // by codepoint - 32 for the baked ranges
  std::vector<std::uint32_t> codepoints_;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace truck::render
