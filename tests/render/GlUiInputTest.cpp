// Presses and typing through the whole window path: scene UI collected by the UI bridge, drawn,
// hit-tested and delivered, at three screen shapes and under each canvas scaling mode.
#include "GlTestContext.h"
#include "TestRuntime.h"
#include "platform/UI.h"
#include "render/GameView.h"

namespace truck::testing {
namespace {

class GlUiInput : public GlTest {
 protected:
  GlUiInput() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) {
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
  }
  ~GlUiInput() override { Log::SetStderrLevel(LogLevel::Info); }

  // A reference-1920x1080 canvas: a button right of centre, a blocking panel over the left half
  // with a button of its own on top, a slider and an input field.
  void Build(CanvasScaler::ScaleMode mode, CanvasScaler::ScreenMatchMode match) {
    runtime.scenes().AddBuilt("ui", [&, mode, match] {
      auto canvas = GameObject::Create("Canvas");
      auto& scaler = canvas->AddComponent<CanvasScaler>();
      scaler.uiScaleMode = mode;
      scaler.referenceResolution = {1920, 1080};
      scaler.screenMatchMode = match;
      scaler.matchWidthOrHeight = 0.5f;
      scaler.scaleFactor = 0.25f;
      auto add = [&](const char* name, Vec2 pos, Vec2 size, GameObject* parent) {
        auto o = GameObject::Create(name, parent ? parent : canvas.get());
        auto& r = o->AddComponent<UIRect>();
        r.anchoredPosition = pos;
        r.size = size;
        return o;
      };
      auto right = add("Right", {400, 0}, {300, 120}, nullptr);
      right->AddComponent<Image>().color = {1, 0, 0, 1};
      rightButton = &right->AddComponent<Button>();
      rightButton->onClick.AddListener([this] { journal.Add("right"); });
      auto label = GameObject::Create("Label", right.get());
      label->AddComponent<Text>().text = "GO";

      auto panel = add("Panel", {-480, 0}, {960, 1080}, nullptr);
      panel->AddComponent<Image>().color = {0, 0, 1, 1};
      auto hidden = add("Behind", {-480, -300}, {300, 120}, nullptr);  // drawn after the panel but inactive
      hidden->AddComponent<Button>().onClick.AddListener([this] { journal.Add("behind"); });
      hidden->SetActive(false);
      auto onPanel = add("OnPanel", {0, 300}, {300, 120}, panel.get());
      onPanel->AddComponent<Image>().color = {0, 1, 0, 1};
      onPanel->AddComponent<Button>().onClick.AddListener([this] { journal.Add("panel"); });
      auto locked = add("Locked", {0, -300}, {300, 120}, panel.get());
      auto& lockedButton = locked->AddComponent<Button>();
      lockedButton.interactable = false;
      lockedButton.onClick.AddListener([this] { journal.Add("locked"); });

      auto s = add("Slider", {400, -300}, {400, 40}, nullptr);
      slider = &s->AddComponent<Slider>();
      slider->SetMinMax(0, 10);
      auto in = add("Name", {400, 300}, {400, 80}, nullptr);
      input = &in->AddComponent<InputField>();
      input->characterLimit = 5;
      input->onEndEdit.AddListener([this](std::string t) { journal.Add("end:" + t); });
    });
    ASSERT_TRUE(runtime.LoadNow("ui"));
  }

  // Canvas point (y up, from the centre) to window pixels on a w x h screen.
  Vec2 At(Vec2 canvasPoint, int w, int h) {
    const float k = runtime.FindAny("Canvas")->GetComponent<CanvasScaler>()->ScaleFactorFor(
        {static_cast<float>(w), static_cast<float>(h)});
    return {w / 2.0f + canvasPoint.x * k, h / 2.0f - canvasPoint.y * k};
  }
  void Tap(render::GameView& view, Vec2 p) {
    view.PointerDown(p.x, p.y);
    view.PointerUp(p.x, p.y);
  }

  Journal journal;
  Runtime runtime;
  Button* rightButton = nullptr;
  Slider* slider = nullptr;
  InputField* input = nullptr;
};

TEST_F(GlUiInput, TapsReachTheTopmostInteractableElementAtEveryShapeAndScaleMode) {
  using M = CanvasScaler::ScreenMatchMode;
  using S = CanvasScaler::ScaleMode;
  const std::pair<S, M> modes[] = {{S::ScaleWithScreenSize, M::Expand},
                                   {S::ScaleWithScreenSize, M::Shrink},
                                   {S::ScaleWithScreenSize, M::MatchWidthOrHeight},
                                   {S::ConstantPixelSize, M::Expand}};
  const std::pair<int, int> screens[] = {{160, 90}, {120, 90}, {210, 90}};  // 16:9, 4:3, 21:9
  for (auto [mode, match] : modes) {
    runtime.scenes().Clear();
    Build(mode, match);
    for (auto [w, h] : screens) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " mode " + std::to_string(static_cast<int>(match)));
      render::GameView view(render::MakeBridges(), std::string(TRUCK_SOURCE_DIR) + "/content/textures");
      view.Render(&runtime, w, h, 0);
      journal.events.clear();
      Tap(view, At({400, 0}, w, h));        // the button, through its label
      Tap(view, At({-480, 300}, w, h));     // the button on the panel
      Tap(view, At({-480, -300}, w, h));    // a locked button: swallowed
      Tap(view, At({-480, 0}, w, h));       // bare panel: blocks what is behind
      EXPECT_EQ(journal.events, (std::vector<std::string>{"right", "panel"}));
      // Press on the button, release elsewhere: no click, as on a phone.
      const Vec2 on = At({400, 0}, w, h), off = At({400, 200}, w, h);
      view.PointerDown(on.x, on.y);
      view.PointerUp(off.x, off.y);
      EXPECT_EQ(journal.events.size(), 2u);
    }
  }
}

TEST_F(GlUiInput, ButtonLooksAndDrawnPlacementFollowTheScene) {
  Build(CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand);
  render::GameView view(render::MakeBridges(), std::string(TRUCK_SOURCE_DIR) + "/content/textures");
  view.Render(&runtime, kWidth, kHeight, 0);
  auto px = render::ReadPixels(kWidth, kHeight);
  const Vec2 right = At({520, 40}, kWidth, kHeight), panel = At({-800, 0}, kWidth, kHeight);
  Rgb r = PixelAt(px, kWidth, static_cast<int>(right.x), static_cast<int>(right.y));
  Rgb p = PixelAt(px, kWidth, static_cast<int>(panel.x), static_cast<int>(panel.y));
  EXPECT_GT(r.r, 200);
  EXPECT_LT(r.b, 60);
  EXPECT_GT(p.b, 200);
  EXPECT_LT(p.r, 60);
  // Not interactable: drawn with the disabled tint, so darker than the red button.
  rightButton->interactable = false;
  view.Render(&runtime, kWidth, kHeight, 0);
  px = render::ReadPixels(kWidth, kHeight);
  EXPECT_LT(PixelAt(px, kWidth, static_cast<int>(right.x), static_cast<int>(right.y)).r, 200);
}

TEST_F(GlUiInput, SliderDragAndTextEntry) {
  Build(CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand);
  render::GameView view(render::MakeBridges(), std::string(TRUCK_SOURCE_DIR) + "/content/textures");
  view.Render(&runtime, kWidth, kHeight, 0);
  const Vec2 left = At({200, -300}, kWidth, kHeight), mid = At({400, -300}, kWidth, kHeight);
  view.PointerDown(left.x, left.y);
  EXPECT_NEAR(slider->value(), 0, 0.3f);
  view.PointerMove(mid.x, mid.y);
  view.PointerUp(mid.x, mid.y);
  EXPECT_NEAR(slider->value(), 5, 0.3f);

  Tap(view, At({400, 300}, kWidth, kHeight));
  ASSERT_TRUE(view.TextFocused());
  view.TextInput("Tr");
  view.TextInput("é");
  view.Backspace();  // removes the whole two-byte letter
  view.TextInput("uckXYZ");
  EXPECT_EQ(input->text(), "Truck") << "the character limit holds for typed text";
  view.Backspace();
  EXPECT_EQ(input->text(), "Truc") << "a backspace after the limit removes a letter the player sees";
  view.TextInput("k");
  view.Submit();
  EXPECT_FALSE(view.TextFocused());
  EXPECT_EQ(journal.events, (std::vector<std::string>{"end:Truck"}));
}

}  // namespace
}  // namespace truck::testing
