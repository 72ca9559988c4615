/*
 * Checks the interface widgets' own arithmetic and notifications: text wrapping, slider values,
 * canvas scale, hit areas, input limits and event listeners. Most tests set fields on a bare
 * object and call it directly, with no scene or frames. The event test needs the runtime fixture
 * because it reads failures back from the log.
 */
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/UI.h"

namespace truck {
namespace {

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndMeasuresHeight) {
  Text t;
  t.fontSize = 10;  // 5 units per character, 12 per line
  t.text = "one two three\nsupercalifragilistic";
  // 40 units: eight characters per line.
  EXPECT_EQ(t.Lines(40), (std::vector<std::string>{"one two", "three", "supercal", "ifragili", "stic"}));
  EXPECT_FLOAT_EQ(t.PreferredHeight(40), 5 * 12);
  EXPECT_FLOAT_EQ(t.PreferredWidth(), 20 * 5);
  t.overflow = Text::VerticalOverflow::Truncate;
  // A height of 30 holds two whole lines of 12; the third would reach 36.
  EXPECT_EQ(t.VisibleLines(40, 30).size(), 2u);
  t.overflow = Text::VerticalOverflow::Overflow;
  EXPECT_EQ(t.VisibleLines(40, 30).size(), 5u);
  t.wordWrap = false;
  EXPECT_FLOAT_EQ(t.PreferredHeight(40), 2 * 12);
  // Characters, not bytes, take the width.
  t.wordWrap = true;
  t.text = "çüé äöß";
  // A width of 15 holds three characters of 5 units, although each of these letters takes two
  // bytes in UTF-8.
  EXPECT_EQ(t.Lines(15), (std::vector<std::string>{"çüé", "äöß"}));
  t.text.clear();
  EXPECT_FLOAT_EQ(t.PreferredHeight(40), 0);
}

TEST(SliderValue, ClampsRoundsAndNotifiesOnlyOnChange) {
  Slider s;
  s.minValue = 0;
  s.maxValue = 10;
  std::vector<float> heard;
  s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  s.SetValue(25);
  // Clamped to 10 like the 25 before it, so the value does not change and nobody is notified.
  s.SetValue(12);
  s.SetValue(-3);
  EXPECT_EQ(heard, (std::vector<float>{10, 0}));
  s.wholeNumbers = true;
  s.SetValue(3.6f);
  EXPECT_FLOAT_EQ(s.value(), 4);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
  s.SetMinMax(5, 8);  // the value follows the new bounds
  EXPECT_FLOAT_EQ(s.value(), 5);
  s.SetValueWithoutNotify(7);
  // Raising the minimum moved 4 up to 5 and was announced; the later 7 was set silently.
  EXPECT_EQ(heard.back(), 5);
}

TEST(CanvasScaling, ExpandShrinkAndWeightedMatch) {
  CanvasScaler c;
  c.referenceResolution = {800, 600};
  const Vec2 screen{1600, 900};  // 2x wider, 1.5x taller
  c.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  EXPECT_FLOAT_EQ(c.ScaleFactorFor(screen), 1.5f);
  c.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(c.ScaleFactorFor(screen), 2.0f);
  c.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  c.SetMatchWidthOrHeight(0);
  EXPECT_FLOAT_EQ(c.ScaleFactorFor(screen), 2.0f);
  c.SetMatchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(c.ScaleFactorFor(screen), 1.5f);
  c.SetMatchWidthOrHeight(0.5f);
  // Halfway, the two ratios combine as a geometric mean: the square root of 2 x 1.5.
  EXPECT_NEAR(c.ScaleFactorFor(screen), std::sqrt(3.0f), 1e-5);
  c.SetMatchWidthOrHeight(7);
  EXPECT_FLOAT_EQ(c.matchWidthOrHeight, 1);
  c.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  c.scaleFactor = 1.25f;
  // Constant pixel size ignores the reference resolution: 1600 / 1.25 = 1280.
  EXPECT_FLOAT_EQ(c.CanvasSizeFor(screen).x, 1280);
}

TEST(UIRectContainment, UsesThePivotAndIncludesEdges) {
  UIRect r;
  r.size = {100, 50};
  // The rectangle therefore spans x from 0 to 100 and y from -50 to 0.
  r.pivot = {0, 1};  // top-left corner at the origin
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({100, -50}));
  EXPECT_FALSE(r.Contains({50, 1}));
  EXPECT_FALSE(r.Contains({-0.1f, -10}));
  r.anchoredPosition = {200, 200};
  // Subtracting the position gives (50, -25) in local terms, which is inside.
  EXPECT_TRUE(r.ContainsParentPoint({250, 175}));
  EXPECT_FALSE(r.ContainsParentPoint({50, -25}));
}

TEST(InputFieldText, LimitsByCharactersAndReportsChangesThenEndOfEdit) {
  InputField f;
  f.characterLimit = 3;
  std::vector<std::string> events;
  f.onValueChanged.AddListener([&](const std::string& s) { events.push_back("change " + s); });
  f.onEndEdit.AddListener([&](const std::string& s) { events.push_back("end " + s); });
  // Four characters typed against a limit of three, so the last one is dropped.
  f.Type("Żółw");
  f.SetText("Żół");  // no change
  EXPECT_EQ(f.text(), "Żół");
  EXPECT_EQ(events, (std::vector<std::string>{"change Żół", "end Żół"}));
}

using UIEventTest = testing::RuntimeTest;
TEST_F(UIEventTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
  UIEvent<> e;
  int ran = 0;
  // Added first, so its exception comes before the counting listener has had its turn.
  e.AddListener([] { throw std::runtime_error("boom"); });
  int id = e.AddListener([&] { ++ran; });
  e.Invoke();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(Log::Contains("UI listener failed: boom"));
  e.RemoveListener(id);
  e.Invoke();
  EXPECT_EQ(ran, 1);
  SceneCall orphan;
  orphan.operation = "Play";
  e.sceneCalls.push_back(orphan);
  e.Invoke();
  EXPECT_TRUE(Log::Contains("UI call 'Play' has no target"));
}

}  // namespace
}  // namespace truck
