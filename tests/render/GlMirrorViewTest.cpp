// The rear-view mirrors of the in-cab view: each mirror switched on shows the world behind in
// its half of the mirror camera's rectangle; switched off, its half is the main view again.
#include <cstdlib>
#include <string>

#include "GlTestContext.h"
#include "PlaySceneStart.h"
#include "TestRuntime.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "render/Bridges.h"
#include "render/GameView.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {
namespace {
using render::RenderFrame;

// Loads each of the two driving scenes, switches to the in-cab camera and compares one collected
// frame drawn with its mirror insets and without them. Collect lets both bridges fill a single
// frame, Draw turns a frame into pixels, and Inside measures two pictures over one inset. The
// runtime is not stepped between the pictures compared, so a difference comes from the mirrors and
// not from the truck moving.
class GlMirrorView : public GlTest {
 protected:
  GlMirrorView() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) {
    Log::SetStderrLevel(LogLevel::Off);
    for (const char* name : {"GamePlay", "OffRoadGamePlay"})
      runtime.scenes().Add(name, SceneFilePreparation(ContentDir() / "scenes" / (std::string(name) + ".json")));
  }
  // The level numbers and the truck index are statics that outlive the fixture; left as they are,
  // they would carry over into the next test of the process.
  ~GlMirrorView() override {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    Log::SetStderrLevel(LogLevel::Info);
  }
  RenderFrame Collect() {
    RenderFrame frame;
    scene->CollectScene(runtime, frame);
    mirrors->CollectScene(runtime, frame);
    return frame;
  }
  std::vector<unsigned char> Draw(const RenderFrame& frame) {
    view.Draw(frame, {}, kWidth, kHeight);
    return render::ReadPixels(kWidth, kHeight);
  }
  // Summed colour difference of two pictures over an inset's rectangle (less its border), and
  // the spread of colours inside it in the first.
  struct Compared {
    long difference = 0;
    int spread = 0;
  };
  static Compared Inside(const render::InsetView& r, const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    const int x0 = static_cast<int>(r.x * kWidth) + 3, x1 = static_cast<int>((r.x + r.w) * kWidth) - 3;
    // Insets measure y as a fraction upwards from the bottom, pixel rows count down from the top.
    // With y 0.7 and h 0.2 the rows run from 0.1 to 0.3 of the height, less 3 pixels at each end.
    const int y0 = static_cast<int>((1 - r.y - r.h) * kHeight) + 3, y1 = static_cast<int>((1 - r.y) * kHeight) - 3;
    Compared c;
    // 765 is 3 x 255, the largest sum a pixel can have, so the first pixel sets both bounds. An
    // inset six pixels across or less samples nothing and gives a spread of -765, which fails the
    // test's check.
    int lo = 765, hi = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb p = PixelAt(a, kWidth, x, y), q = PixelAt(b, kWidth, x, y);
        c.difference += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        lo = std::min(lo, p.r + p.g + p.b);
        hi = std::max(hi, p.r + p.g + p.b);
      }
    c.spread = hi - lo;
    return c;
  }

  Runtime runtime;
  std::unique_ptr<render::Bridge> scene = render::MakeBridge("scene"), mirrors = render::MakeBridge("mirrors");
  render::GameView view{{}, std::string(TRUCK_SOURCE_DIR) + "/content/textures"};
};

TEST_F(GlMirrorView, EachMirrorSwitchedOnShowsTheWorldBehindInItsRectangle) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(mirrors, nullptr);
  for (const char* name : {"GamePlay", "OffRoadGamePlay"}) {
    SCOPED_TRACE(name);
    Component* level = StartSkippingIntro(runtime, name);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Collect().insets.empty()) << "mirrors drawn in the view from behind the truck";
    ASSERT_TRUE(level->CallOperation("CameraChange"));
    runtime.Frame();

    RenderFrame frame = Collect();
    ASSERT_EQ(frame.insets.size(), 2u) << "the in-cab view shows both mirrors";
    EXPECT_LT(frame.insets[0].x, frame.insets[1].x) << "the left mirror's picture is not on the left";
    const auto withMirrors = Draw(frame);
    // A copy of the same frame, so the two pictures differ in nothing but the insets.
    RenderFrame bare = frame;
    bare.insets.clear();
    const auto without = Draw(bare);
    for (const auto& inset : frame.insets) {
      const Compared c = Inside(inset, withMirrors, without);
      EXPECT_GT(c.difference, 0) << "the mirror's rectangle shows the main view";
      EXPECT_GT(c.spread, 30) << "the mirror's rectangle is one flat colour, not the world";
    }

    ASSERT_TRUE(level->CallOperation("ToggleLeftMirror", false));
    RenderFrame right = Collect();
    ASSERT_EQ(right.insets.size(), 1u);
    EXPECT_EQ(right.insets[0].x, frame.insets[1].x) << "switching the left mirror off lost the right one";
    // Exactly zero is a fair demand because no frame has run since the bare picture was drawn.
    EXPECT_EQ(Inside(frame.insets[0], Draw(right), without).difference, 0) << "the left mirror still draws";
    ASSERT_TRUE(level->CallOperation("ToggleLeftMirror", true));
    EXPECT_EQ(Collect().insets.size(), 2u);
  }
}

}  // namespace
}  // namespace truck::testing
