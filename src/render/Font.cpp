/*
 * Bakes one TrueType file into a single-channel atlas and sets text with the result. Load reads
 * the file, packs a fixed set of characters at bakeSize_ and stores their boxes in glyphs_, index
 * for index with the sorted codepoints_ that Find searches. Layout decodes UTF-8 into code points,
 * splits them into lines by their advances, then places a quad for each visible glyph. Fits runs
 * Layout on a trial basis and FitSize repeats Fits at shrinking sizes. Metrics are stored once and
 * scaled by fontSize on use, so one atlas serves text of different sizes.
 */
#include "render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "runtime/Settings.h"

namespace truck::render {
namespace {
constexpr char kDefaultFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The no-break space U+00A0 is left out on purpose of wrapping: Layout breaks lines only where
// this returns true, at a newline or inside an overlong word.
bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t'; }
}  // namespace

// The lead byte tells how many continuation bytes follow, and each adds six bits. For E2 82 AC,
// extra is 2, the lead gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // A stray continuation byte, or a lead of F8 and above, gets 0 and is treated as bad below.
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    // Requires the last continuation byte to lie inside the text, so the loop below cannot read
    // past its end.
    bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < s.size();
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Skips a single byte and tries again from the next, so a valid character after a bad byte is
    // not lost. A text ending in E2 82 yields two U+FFFD.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {
// The initializer makes the call from namespace scope, with no function here having to be called
// for it; the bool merely carries it.
const bool declared = Settings::DeclareLocation("font");
}  // namespace

std::unique_ptr<Font> Font::LoadDefault() {
  return Load(Settings::GetString("font", kDefaultFont));
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("[Render] font '" + path + "' cannot be read");
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  // stb_truetype reads the bytes in place, so they must stay put until packing has ended.
  f->file_.assign(std::istreambuf_iterator<char>(in), {});
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, f->file_.data(), stbtt_GetFontOffsetForIndex(f->file_.data(), 0))) {
    Log::Error("[Render] font '" + path + "' is not a TrueType font");
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // At this scale ascent minus descent is 1, so both metrics below are multiples of the font size.
  // With ascent 1500, descent -500 and gap 200, ascent_ is 0.75 and lineGap_ 1.1: a 20 px font
  // gets 22 px lines.
  const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
  f->ascent_ = ascent * scale;
  f->lineGap_ = (ascent - descent + gap) * scale;

  // Latin-1 and general punctuation (dashes, quotes, ellipsis) cover the game's texts.
  for (std::uint32_t c = 32; c < 127; ++c) f->codepoints_.push_back(c);
  // Ranges must be appended in ascending order, because Find does a binary search over
  // codepoints_.
  for (std::uint32_t c = 160; c < 256; ++c) f->codepoints_.push_back(c);
  for (std::uint32_t c = 0x2010; c < 0x2027; ++c) f->codepoints_.push_back(c);
  f->codepoints_.push_back(0x20AC);
  f->codepoints_.push_back(0xFFFD);
  f->atlasW_ = 1024;
  f->atlasH_ = 1024;
  f->atlas_.assign(static_cast<std::size_t>(f->atlasW_) * f->atlasH_, 0);
  std::vector<stbtt_packedchar> packed(f->codepoints_.size());
  std::vector<int> cps(f->codepoints_.begin(), f->codepoints_.end());
  stbtt_pack_context pc;
  // Stride 0 means tightly packed rows; the one pixel of padding keeps filtered sampling from
  // picking up a neighbouring glyph. The call also clears the bitmap, so the solid corner has to
  // be written after packing.
  stbtt_PackBegin(&pc, f->atlas_.data(), f->atlasW_, f->atlasH_, 0, 1, nullptr);
  stbtt_PackSetOversampling(&pc, 1, 1);
  stbtt_pack_range range{};
  range.font_size = f->bakeSize_;
  range.array_of_unicode_codepoints = cps.data();
  range.num_chars = static_cast<int>(cps.size());
  range.chardata_for_range = packed.data();
  stbtt_PackFontRanges(&pc, f->file_.data(), 0, &range, 1);
  stbtt_PackEnd(&pc);
  // A solid texel in the corner lets panels and text share one texture and one draw call.
  for (int y = f->atlasH_ - 2; y < f->atlasH_; ++y)
    for (int x = f->atlasW_ - 2; x < f->atlasW_; ++x) f->atlas_[static_cast<std::size_t>(y) * f->atlasW_ + x] = 255;
  const float iw = 1.0f / f->atlasW_, ih = 1.0f / f->atlasH_;
  // Follows the order of codepoints_, which is what lets Find use one index for both lists.
  for (const auto& p : packed)
    f->glyphs_.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * iw, p.y0 * ih, p.x1 * iw, p.y1 * ih, p.xadvance});
  return f;
}

// Characters outside the atlas fall back to the U+FFFD glyph. The recursion goes one level deep at
// most, since a failed search for U+FFFD itself returns nullptr.
const Font::Glyph* Font::Find(std::uint32_t cp) const {
  auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), cp);
  if (it != codepoints_.end() && *it == cp) return &glyphs_[static_cast<std::size_t>(it - codepoints_.begin())];
  if (cp != 0xFFFD) return Find(0xFFFD);
  return nullptr;
}

// Scales the baked advance linearly: 24 px at the bake size of 48 becomes 12 px at size 24.
float Font::Advance(std::uint32_t cp, float fontSize) const {
  const Glyph* g = Find(cp);
  return g ? g->advance * fontSize / bakeSize_ : 0;
}

// The result is a view into the caller's text. With characters 10 px wide and a width of 35,
// "abcdef" gives "def", as "cdef" would need 40. If even the last character is too wide, the view
// is empty.
std::string_view Font::TailThatFits(std::string_view text, float fontSize, float width) const {
  if (MeasureWidth(text, fontSize) <= width) return text;
  // Grows the tail a character at a time, so a long text costs only what is shown.
  std::size_t start = text.size();
  while (start > 0) {
    std::size_t prev = start - 1;
    while (prev > 0 && (static_cast<unsigned char>(text[prev]) & 0xC0) == 0x80) --prev;
    if (MeasureWidth(text.substr(prev), fontSize) > width) break;
    start = prev;
  }
  return text.substr(start);
}

float Font::MeasureWidth(std::string_view text, float fontSize) const {
  float w = 0;
  for (std::uint32_t c : DecodeUtf8(text)) w += Advance(c, fontSize);
  return w;
}

// Works in two passes: the first cuts the code points into half-open ranges with their widths, the
// second aligns the kept lines and emits quads. The anchor can be applied only once the number of
// kept lines is known.
TextLayout Font::Layout(std::string_view text, float x, float y, float width, float height,
                        const TextSettings& st) const {
  const std::vector<std::uint32_t> cps = DecodeUtf8(text);
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  const bool wrap = st.horizontal == HorizontalOverflow::Wrap && width > 0;
  std::size_t lineStart = 0;
  float lineW = 0;
  std::size_t lastBreak = std::string::npos;  // index of the last space on this line
  float widthAtBreak = 0;
  // Runs one step past the end so the last line is flushed too. An empty text therefore gives one
  // empty line, and a final newline adds another.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back({lineStart, i, lineW});
      lineStart = i + 1;
      lineW = 0;
      lastBreak = std::string::npos;
      continue;
    }
    const float adv = Advance(cps[i], st.fontSize);
    // Spaces may hang over the edge, and i > lineStart puts at least one character on a line, so a
    // box narrower than a glyph still makes progress.
    if (wrap && !IsSpace(cps[i]) && lineW + adv > width && i > lineStart) {
      // With 10 px characters and a width of 50, "aaa bbb" overflows at the second b. The line
      // closes at the space with width 30, and the first b is measured again as the start of the
      // next line.
      if (lastBreak != std::string::npos && lastBreak > lineStart) {
        lines.push_back({lineStart, lastBreak, widthAtBreak});
        lineStart = lastBreak + 1;
        lineW = 0;
        for (std::size_t k = lineStart; k < i; ++k) lineW += Advance(cps[k], st.fontSize);
      } else {
        // A word longer than the box breaks where it overflows.
        lines.push_back({lineStart, i, lineW});
        lineStart = i;
        lineW = 0;
      }
      lastBreak = std::string::npos;
    }
    if (IsSpace(cps[i])) {
      lastBreak = i;
      widthAtBreak = lineW;
    }
    lineW += adv;
  }
  const float lineH = LineHeight(st.fontSize) * st.lineSpacing;
  std::size_t kept = lines.size();
  // The small addition absorbs float rounding: with 20 px lines, a height of 60 keeps three and 59
  // keeps two. A box of zero height is not truncated.
  if (st.vertical == VerticalOverflow::Truncate && height > 0) {
    // Only whole lines that fit are shown, as a phone's text box does.
    kept = std::min(kept, static_cast<std::size_t>(std::floor((height + 0.01f) / lineH)));
  }
  TextLayout out;
  out.height = kept * lineH;
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1.
  int col = static_cast<int>(st.anchor) % 3, row = static_cast<int>(st.anchor) / 3;
  float top = y;
  if (row == 1) top = y + (height - out.height) * 0.5f;
  if (row == 2) top = y + height - out.height;
  const float scale = st.fontSize / bakeSize_;
  for (std::size_t li = 0; li < kept; ++li) {
    const Line& L = lines[li];
    float w = L.width;
    // Trailing spaces do not count for alignment.
    for (std::size_t k = L.end; k > L.begin && IsSpace(cps[k - 1]); --k) w -= Advance(cps[k - 1], st.fontSize);
    out.width = std::max(out.width, w);
    float pen = x;
    if (col == 1) pen = x + (width - w) * 0.5f;
    if (col == 2) pen = x + width - w;
    // Extra line spacing is split above and below the text. If the natural height is 24 and lineH
    // is 36, the baseline moves down by 6.
    const float baseline = top + li * lineH + ascent_ * st.fontSize + (lineH - LineHeight(st.fontSize)) * 0.5f;
    std::string lineText;
    for (std::size_t k = L.begin; k < L.end; ++k) {
      const std::uint32_t c = cps[k];
      if (c < 0x80) lineText += static_cast<char>(c);
      else if (c < 0x800) { lineText += static_cast<char>(0xC0 | (c >> 6)); lineText += static_cast<char>(0x80 | (c & 0x3F)); }
      else if (c < 0x10000) { lineText += static_cast<char>(0xE0 | (c >> 12)); lineText += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); lineText += static_cast<char>(0x80 | (c & 0x3F)); }
      else { lineText += static_cast<char>(0xF0 | (c >> 18)); lineText += static_cast<char>(0x80 | ((c >> 12) & 0x3F)); lineText += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); lineText += static_cast<char>(0x80 | (c & 0x3F)); }
      const Glyph* g = Find(c);
      if (!g) continue;
      // Spaces get no quad but still move the pen below.
      if (!IsSpace(c) && g->x1 > g->x0)
        out.quads.push_back({pen + g->x0 * scale, baseline + g->y0 * scale, pen + g->x1 * scale,
                             baseline + g->y1 * scale, g->u0, g->v0, g->u1, g->v1});
      pen += g->advance * scale;
    }
    out.lines.push_back(std::move(lineText));
  }
  return out;
}

// Checks single words first, because Layout would break an overlong word and still report a width
// that fits.
bool Font::Fits(std::string_view text, float width, float height, const TextSettings& s) const {
  constexpr float kSlack = 0.5f;  // px: rounding of the box's edges
  if (text.empty()) return true;
  if (s.horizontal == HorizontalOverflow::Wrap) {
    // A word wider than the box would break inside itself.
    float word = 0, longest = 0;
    for (std::uint32_t c : DecodeUtf8(text)) {
      if (IsSpace(c) || c == '\n') {
        longest = std::max(longest, word);
        word = 0;
      } else {
        word += Advance(c, s.fontSize);
      }
    }
    if (std::max(longest, word) > width + kSlack) return false;
  }
  TextSettings all = s;
  // Truncation would drop the lines that do not fit and so hide the very overflow being tested
  // for.
  all.vertical = VerticalOverflow::Overflow;
  const TextLayout layout = Layout(text, 0, 0, width, height, all);
  return layout.width <= width + kSlack && layout.height <= height + kSlack;
}

// Sizes shrink by a factor of 0.95: from 24 with a minimum of 20 it tries 24, 22.8, 21.66 and
// about 20.58. minSize is returned untested, also when settings.fontSize starts at or below it.
float Font::FitSize(std::string_view text, float width, float height, const TextSettings& s, float minSize) const {
  TextSettings t = s;
  // Steps of a twentieth: a label shrinks only as far as it must.
  for (; t.fontSize > minSize; t.fontSize = std::max(minSize, t.fontSize * 0.95f))
    if (Fits(text, width, height, t)) return t.fontSize;
  return minSize;
}

}  // namespace truck::render
