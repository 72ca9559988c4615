/*
 * Checks text layout against a real font: wrapping, overflow, centring, UTF-8 decoding and cutting
 * long entries to their tail. The suite loads one font and the tests share it, using it only to
 * measure and lay out. Box sizes come mostly from the font's own measurements, so the expected
 * line breaks do not depend on fixed glyph widths.
 */
#include "render/Font.h"

#include <gtest/gtest.h>

namespace truck::render {
namespace {

class FontLayout : public ::testing::Test {
 protected:
  // The raw pointer takes ownership here and TearDownTestSuite deletes it. A failed load leaves it
  // null, which SetUp turns into a failure before a test body can dereference it.
  static void SetUpTestSuite() { font_ = Font::LoadDefault().release(); }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(font_, nullptr) << "the DejaVu font (fonts-dejavu-core) is missing"; }
  static inline Font* font_ = nullptr;
};

TEST_F(FontLayout, WrapsAtSpacesAndBreaksOverlongWords) {
  TextSettings s;
  s.fontSize = 20;
  // One unit of slack lets the phrase fit but not a further word, so the break has to fall between
  // the two phrases.
  const float w = font_->MeasureWidth("BUY - 500", 20) + 1;
  TextLayout l = font_->Layout("BUY - 500 BUY - 500", 0, 0, w, 1000, s);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0], "BUY - 500");
  EXPECT_EQ(l.lines[1], "BUY - 500");
  for (const GlyphQuad& q : l.quads) EXPECT_LE(q.x1, w + 0.5f);

  // There is no space to wrap at, so the break falls inside the word; joining both lines shows
  // that no letter was lost or doubled.
  TextLayout longWord = font_->Layout("SELECTEDSELECTED", 0, 0, font_->MeasureWidth("SELECTED", 20) + 1, 1000, s);
  ASSERT_EQ(longWord.lines.size(), 2u);
  EXPECT_EQ(longWord.lines[0] + longWord.lines[1], "SELECTEDSELECTED");

  TextLayout explicitBreaks = font_->Layout("a\n\nb", 0, 0, 500, 1000, s);
  EXPECT_EQ(explicitBreaks.lines, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(FontLayout, OverflowSettings) {
  TextSettings s;
  s.fontSize = 20;
  const std::string text = "one two three four five six";
  const float narrow = font_->MeasureWidth("three", 20) + 2;
  const float twoLines = font_->LineHeight(20) * 2 + 1;
  s.vertical = VerticalOverflow::Truncate;
  EXPECT_EQ(font_->Layout(text, 0, 0, narrow, twoLines, s).lines.size(), 2u);
  s.vertical = VerticalOverflow::Overflow;
  EXPECT_GT(font_->Layout(text, 0, 0, narrow, twoLines, s).lines.size(), 2u);
  s.horizontal = HorizontalOverflow::Overflow;
  TextLayout one = font_->Layout(text, 0, 0, narrow, twoLines, s);
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_GT(one.width, narrow);
}

TEST_F(FontLayout, AlignmentAndNonAsciiText) {
  TextSettings s;
  s.fontSize = 20;
  s.anchor = TextAnchor::MiddleCenter;
  TextLayout l = font_->Layout("OK", 100, 100, 200, 100, s);
  ASSERT_FALSE(l.quads.empty());
  const float left = l.quads.front().x0, right = l.quads.back().x1;
  // The box starts at x 100 and is 200 wide, so its middle is 200; the tolerance allows for uneven
  // blank margins around the glyphs.
  EXPECT_NEAR((left + right) / 2, 200, 3);
  // Accented letters and the euro sign have glyphs; broken UTF-8 becomes a replacement mark.
  EXPECT_EQ(DecodeUtf8("é€"), (std::vector<std::uint32_t>{0xE9, 0x20AC}));
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<std::uint32_t>{'a', 0xFFFD}));
  // E2 82 begins a three-byte sequence that x cuts short: each of the two bytes gives its own
  // mark, and x is still decoded.
  EXPECT_EQ(DecodeUtf8("\xE2\x82x"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD, 'x'}));
  EXPECT_EQ(font_->Layout("Café", 0, 0, 500, 100, {}).quads.size(), 4u);
}

TEST_F(FontLayout, AnEntryLongerThanItsFieldShowsItsEndCutBetweenWholeCharacters) {
  const float width = font_->MeasureWidth("WWWWWWWWWW", 20);
  const std::string longName(10000, 'W');
  EXPECT_EQ(font_->TailThatFits(longName, 20, width), std::string(10, 'W'));
  EXPECT_EQ(font_->TailThatFits("Ann", 20, width), "Ann");
  const std::string trucks = "\xF0\x9F\x9A\x9A\xF0\x9F\x9A\x9A\xF0\x9F\x9A\x9A";  // three emoji
  // One unit less than the full width forces at least one emoji out; each takes 4 bytes, so a
  // whole-character tail has a length divisible by 4.
  const std::string_view tail = font_->TailThatFits(trucks, 20, font_->MeasureWidth(trucks, 20) - 1);
  EXPECT_LE(font_->MeasureWidth(tail, 20), font_->MeasureWidth(trucks, 20) - 1);
  EXPECT_EQ(tail.size() % 4, 0u);  // never half a character
  EXPECT_EQ(font_->TailThatFits("abc", 20, 0), "");
}

}  // namespace
}  // namespace truck::render
