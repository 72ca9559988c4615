/*
 * Draws a running game frame by frame and routes input to the bridge that supplied the element
 * concerned. Render collects scene, UI and adverts from the bridges, then Draw paints the scene,
 * the UI, the adverts and the minimap in that order. The collected lists stay in place afterwards,
 * and the input methods work on them, so a press is judged against the last frame collected. Since
 * the UI list is rebuilt on each Render, hover, press and text focus are kept as source pointers
 * and turned back into indices by IndexOf.
 */
#include "render/GameView.h"
#include "render/InsetPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "runtime/RenderState.h"

namespace truck::render {

// Members initialise in the order the header declares them, so textures_ and font_ must stay ahead
// of scene_ and uiRenderer_, which take them here. The UI renderer gets a null font when loading
// fails.
GameView::GameView(std::vector<std::unique_ptr<Bridge>> bridges, std::string textureDir)
    : bridges_(std::move(bridges)),
      textures_(textureDir),
      font_(Font::LoadDefault()),
      scene_(textures_, textureDir),
      uiRenderer_(textures_, font_.get()) {}

GameView::~GameView() = default;

// Compares identity, not content. -1 means no source was given or its element is gone from the
// current list; callers must check for it before indexing.
int GameView::IndexOf(const void* source) const {
  if (!source) return -1;
  for (std::size_t i = 0; i < ui_.size(); ++i)
    if (ui_[i].source == source) return static_cast<int>(i);
  return -1;
}

void GameView::Render(Runtime* runtime, int width, int height, double realSeconds) {
  runtime_ = runtime;
  width_ = width;
  height_ = height;
  // Decided before collecting, because a reused picture needs no new scene: frame_ then keeps its
  // contents while UI and adverts are still collected afresh.
  still_ = StillScene(runtime, width, height);
  if (still_ != Still::Reuse) frame_.Clear();
  ui_.clear();
  owner_.clear();
  ads_.clear();
  if (runtime) {
    for (std::size_t b = 0; b < bridges_.size(); ++b) {
      if (still_ != Still::Reuse) bridges_[b]->CollectScene(*runtime, frame_);
      const std::size_t first = ui_.size();
      bridges_[b]->CollectUi(*runtime, width, height, ui_);
      // Handler indices are local to each bridge's list.
      for (std::size_t i = first; i < ui_.size(); ++i) {
        // Shifts a local index to its place in the joint list: if the first bridge added 5
        // elements, handler 2 of the second becomes 7. Negative values stay as they are.
        if (ui_[i].handler >= 0) ui_[i].handler += static_cast<int>(first);
        // owner_ runs parallel to ui_; whatever appends to one must append to the other.
        owner_.push_back(static_cast<int>(b));
      }
      bridges_[b]->CollectAds(*runtime, width, height, ads_);
    }
  }
  // A negative start means that no window has begun yet.
  if (fpsWindowStart_ < 0) fpsWindowStart_ = realSeconds;
  ++fpsFrames_;
  // Averages over at least half a second, which also keeps the divisor above zero: 30 frames in
  // 0.5 s give 60.
  if (realSeconds - fpsWindowStart_ >= 0.5) {
    fps_ = fpsFrames_ / (realSeconds - fpsWindowStart_);
    fpsFrames_ = 0;
    fpsWindowStart_ = realSeconds;
  }
  lastSeconds_ = realSeconds;
  // A level that ends with its cameras off stands its panel over the last camera's view.
  if (still_ == Still::Keep && !frame_.camera.valid) frame_.camera = lastCamera_;
  else if (still_ == Still::No && frame_.camera.valid) lastCamera_ = frame_.camera;
  // Runs after the bridges are done, since it looks for the focused control in the finished list
  // and appends its bars on top.
  AddFocusFrame();
  KeepInsetsClearOfControls(frame_.insets, ui_, width, height);
  Draw(frame_, ui_, width, height);
  // Returns to the plain state so that a later direct call of Draw paints the scene it is given
  // instead of the kept picture.
  still_ = Still::No;
}

// The first frame behind a panel gives Keep and later ones Reuse. A window size the picture does
// not match leads to Keep again, and with no panel up the picture is dropped so the next panel
// gets a fresh one.
GameView::Still GameView::StillScene(Runtime* runtime, int width, int height) {
  if (!runtime || RenderState::Of(*runtime).stillScenePanels <= 0) {
    picture_.Forget();
    return Still::No;
  }
  return picture_.Has(width, height) ? Still::Reuse : Still::Keep;
}

void GameView::FindControls() {
  std::vector<UIFocus::Control> controls;
  for (std::size_t i = 0; i < ui_.size(); ++i) {
    const UiElement& e = ui_[i];
    if (e.kind == UiElement::Kind::Image || e.kind == UiElement::Kind::Text || !e.source || !e.interactable) continue;
    // A control whose centre is covered by another element is left out, so focus cannot reach what
    // a press there would not.
    if (HitTest(ui_, e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2) != static_cast<int>(i)) continue;
    // Casting back from void is valid only if the source was stored from a Component pointer;
    // whoever fills interactable elements must keep to that.
    controls.push_back({static_cast<Component*>(const_cast<void*>(e.source)), e.rect.x, e.rect.y, e.rect.w, e.rect.h});
  }
  focus_.SetControls(std::move(controls));
}

// Like PressFocused and Back, refreshes the control list first, since ui_ may have been rebuilt
// since the last key.
bool GameView::Navigate(UIFocus::Step step) {
  FindControls();
  return focus_.Move(step);
}

bool GameView::PressFocused() {
  FindControls();
  return focus_.Press();
}

bool GameView::Back() {
  FindControls();
  return focus_.Back();
}

void GameView::AddFocusFrame() {
  const int i = IndexOf(focus_.focused());
  if (i < 0) {
    focus_.Clear();  // gone with its panel
    return;
  }
  constexpr float kFrame = 4;  // px, the frame's width
  const Color kFocusColor{1.0f, 0.78f, 0.1f, 1};
  // A copy, not a reference: the push_back calls below may reallocate ui_.
  const Rect r = ui_[static_cast<std::size_t>(i)].rect;
  // The top and bottom bars extend past both ends to fill the corners. A control at (100, 50) of
  // 200 x 40 gets a top bar at (96, 46) of 208 x 4 and a left bar at (96, 50) of 4 x 40.
  const Rect sides[] = {{r.x - kFrame, r.y - kFrame, r.w + 2 * kFrame, kFrame},
                        {r.x - kFrame, r.y + r.h, r.w + 2 * kFrame, kFrame},
                        {r.x - kFrame, r.y, kFrame, r.h},
                        {r.x + r.w, r.y, kFrame, r.h}};
  for (const Rect& side : sides) {
    UiElement e;
    e.rect = side;
    e.color = kFocusColor;
    e.raycastTarget = false;
    ui_.push_back(e);
    // No bridge owns the bars. Pointer code indexes bridges_ with owner_ directly, so such an
    // element must not come back from HitTest.
    owner_.push_back(-1);
  }
}

namespace {

// The rows of the screen, from the top, that no opaque full-width bar of the UI covers (a
// cutscene's letterbox): the UI overwrites the others, so the scene need not be drawn there.
std::pair<int, int> UncoveredRows(const std::vector<UiElement>& ui, int width, int height) {
  int top = 0, bottom = height;
  // Sweeps again after any growth, because a bar may adjoin one that comes later in the list. With
  // a 60-90 bar listed before a 0-60 bar, the first sweep reaches row 60 and the second row 90.
  // Each growth gains at least one row, so the loop ends.
  for (bool grew = true; grew && top < bottom;) {
    grew = false;
    for (const UiElement& e : ui) {
      // What the UI renderer draws without blending: a plain panel of full alpha.
      const Rect& r = e.rect;
      if (e.kind != UiElement::Kind::Image || !e.texture.empty() || e.color.a < 1 || r.x > 0 || r.x + r.w < width)
        continue;
      // A pixel is covered when its centre is: rounding inwards never claims one that is not.
      if (r.y <= top && r.y + r.h > top + 1) {
        top = static_cast<int>(std::floor(r.y + r.h));
        grew = true;
      }
      if (r.y + r.h >= bottom && r.y < bottom - 1) {
        bottom = static_cast<int>(std::ceil(r.y));
        grew = true;
      }
    }
  }
  // Overlapping bars could leave bottom above top; the clamp turns that into an empty range, for
  // which DrawScene skips the main scene.
  return {top, std::max(top, bottom)};
}

}  // namespace

void GameView::Draw(const RenderFrame& frame, const std::vector<UiElement>& ui, int width, int height) {
  // Remembered for PointerDown, which needs the drawn size to find the close button.
  width_ = width;
  height_ = height;
  if (still_ == Still::Reuse) {
    picture_.Show();
  } else {
    DrawScene(frame, ui, width, height);
    // Taken before any UI is drawn, so the panel is not part of the picture and can go on changing
    // over it.
    if (still_ == Still::Keep) picture_.Keep(width, height);
  }
  UiState state;
  state.hovered = IndexOf(hoveredSource_);
  state.pressed = IndexOf(pressedSource_);
  state.focused = IndexOf(focusedSource_);
  // Shows the caret in the first half of each second: at 12.3 s it is visible, at 12.7 s it is
  // not.
  state.caretVisible = std::fmod(lastSeconds_, 1.0) < 0.5;
  uiRenderer_.Begin(width, height);
  uiRenderer_.Elements(ui, state);
  DrawAds(width, height);
  if (showFps_) DrawFps(width, height);
  uiRenderer_.End();
  DrawMinimap(ui, width, height);
}

// Over the HUD, clear of its controls and banners; a full-screen advert hides it.
void GameView::DrawMinimap(const std::vector<UiElement>& ui, int width, int height) {
  if (!runtime_ || std::any_of(ads_.begin(), ads_.end(), [](const AdView& ad) { return ad.fullScreen; })) return;
  std::vector<Rect> banners;
  for (const AdView& ad : ads_) banners.push_back(ad.rect);
  const MinimapObstacles keepClear = FindMinimapObstacles(ui, banners, width, height);
  minimap_.Draw(*runtime_, width, height, keepClear);
}

void GameView::DrawScene(const RenderFrame& frame, const std::vector<UiElement>& ui, int width, int height) {
  // A camera's image effect: the scene goes through the full-screen pass before the UI.
  const bool pass = frame.imagePass.enabled && frame.camera.valid && imagePass_.Begin(width, height);
  // Without an image pass (whose filter may read neighbouring pixels) the scene is drawn only
  // in the rows the UI leaves uncovered; a picture to keep is drawn whole.
  const auto [top, bottom] =
      pass || still_ == Still::Keep ? std::pair{0, height} : UncoveredRows(ui, width, height);
  if (bottom > top) {
    const bool clipped = top > 0 || bottom < height;
    if (clipped) {
      gl::Enable(GL_SCISSOR_TEST);
      // OpenGL counts rows from the bottom, the range from the top: in a window 720 high, rows 60
      // to 700 become y 20 and height 640.
      gl::Scissor(0, height - bottom, width, bottom - top);
    }
    scene_.Draw(frame, width, height);
    // Left on, the scissor would also clip the insets and the UI.
    if (clipped) gl::Disable(GL_SCISSOR_TEST);
  }
  if (pass) imagePass_.End(frame.imagePass, frame.camera, SceneRenderer::GroundFar(frame));
  // Comes after the image pass has ended and the scissor is off, so neither affects the insets.
  scene_.DrawInsets(frame, width, height);
}

// Used for both drawing and hit testing, so the two agree. At 1280 x 720 the side is 57.6 px, with
// gaps of about 23 px to the top and right edges; the minimum of 32 px applies once the shorter
// side is under 400.
Rect GameView::CloseButtonRect(int width, int height) {
  const float s = std::max(32.0f, std::min(width, height) * 0.08f);
  return {width - s * 1.4f, s * 0.4f, s, s};
}

void GameView::DrawAds(int width, int height) {
  TextSettings label;
  label.anchor = TextAnchor::MiddleCenter;
  for (const AdView& ad : ads_) {
    if (ad.fullScreen) continue;
    label.fontSize = std::clamp(ad.rect.h * 0.35f, 10.0f, 28.0f);
    uiRenderer_.Rect(ad.rect, Color{0.1f, 0.1f, 0.12f, 1});
    const Rect inner{ad.rect.x + 2, ad.rect.y + 2, ad.rect.w - 4, ad.rect.h - 4};
    uiRenderer_.Rect(inner, Color{0.98f, 0.85f, 0.3f, 1});
    uiRenderer_.Text("Ad: " + ad.label, inner, Color{0.1f, 0.1f, 0.1f, 1}, label);
  }
  // A second pass, so that a full-screen advert covers the banners whatever their order in ads_.
  for (const AdView& ad : ads_) {
    if (!ad.fullScreen) continue;
    // A full-screen advert covers the game and takes every press.
    uiRenderer_.Rect({0, 0, static_cast<float>(width), static_cast<float>(height)}, Color{0.08f, 0.1f, 0.16f, 1});
    label.fontSize = std::max(18.0f, height * 0.06f);
    uiRenderer_.Text("Advertisement", {0, height * 0.3f, static_cast<float>(width), height * 0.15f},
                     Color{0.6f, 0.65f, 0.75f, 1}, label);
    label.fontSize = std::max(16.0f, height * 0.045f);
    uiRenderer_.Text(ad.label, {0, height * 0.45f, static_cast<float>(width), height * 0.15f}, Color::White(), label);
    const Rect close = CloseButtonRect(width, height);
    // The same condition as in PointerDown: the button is drawn exactly when a press on it counts.
    if (ad.closeInSeconds > 0) {
      TextSettings t;
      t.anchor = TextAnchor::MiddleRight;
      t.fontSize = close.h * 0.5f;
      char text[48];
      // Rounding up shows 1 for the last fraction of a second, so the countdown does not display
      // 0.
      std::snprintf(text, sizeof text, "reward in %d s", static_cast<int>(std::ceil(ad.closeInSeconds)));
      uiRenderer_.Text(text, {0, close.y, close.x + close.w, close.h}, Color::White(), t);
    } else {
      uiRenderer_.Rect(close, Color{0.85f, 0.85f, 0.85f, 1});
      label.fontSize = close.h * 0.7f;
      uiRenderer_.Text("X", close, Color{0.1f, 0.1f, 0.1f, 1}, label);
    }
  }
}

void GameView::DrawFps(int width, int height) {
  char text[64];
  // fps_ is 0 until the first window closes, hence the guard on the division.
  std::snprintf(text, sizeof text, "%.0f fps  %.2f ms", fps_, fps_ > 0 ? 1000.0 / fps_ : 0.0);
  TextSettings t;
  t.fontSize = 18;
  t.horizontal = HorizontalOverflow::Overflow;
  uiRenderer_.Rect({4, 4, 190, 26}, Color{0, 0, 0, 0.6f});
  uiRenderer_.Text(text, {10, 6, 180, 24}, Color{0.4f, 1, 0.4f, 1}, t);
}

// Maps x to 0..1 along the slider and clamps beyond its ends: on a slider at 100 and 200 wide, x
// 150 gives 0.25. The value is also written to the element, so it holds until the next collection.
// The index must be valid.
void GameView::DragSlider(int index, float x) {
  UiElement& e = ui_[static_cast<std::size_t>(index)];
  const float v = e.rect.w > 0 ? std::clamp((x - e.rect.x) / e.rect.w, 0.0f, 1.0f) : 0.0f;
  e.value = v;
  if (runtime_) bridges_[static_cast<std::size_t>(owner_[static_cast<std::size_t>(index)])]->SetSliderValue(*runtime_, e, v);
}

// Tests in order of precedence: a full-screen advert, then the minimap, then the UI. The first
// that applies ends the handling.
void GameView::PointerDown(float x, float y) {
  for (const AdView& ad : ads_) {
    if (!ad.fullScreen) continue;
    if (ad.closeInSeconds <= 0 && CloseButtonRect(width_, height_).Contains(x, y) && runtime_)
      for (auto& b : bridges_) b->CloseAd(*runtime_, ad.id);
    // Reached even when the press missed the close button or came too early, so nothing beneath
    // the advert reacts.
    return;
  }
  if (minimap_.Contains(x, y)) {
    minimap_.ToggleLarge();
    return;
  }
  const int hit = HitTest(ui_, x, y);
  pressedSource_ = hit >= 0 ? ui_[static_cast<std::size_t>(hit)].source : nullptr;
  // Pressing anywhere but on the edited field ends its edit, before the newly pressed element
  // hears of the press.
  if (focusedSource_ && (hit < 0 || ui_[static_cast<std::size_t>(hit)].source != focusedSource_)) Submit();
  if (hit < 0) return;
  UiElement& e = ui_[static_cast<std::size_t>(hit)];
  Bridge& owner = *bridges_[static_cast<std::size_t>(owner_[static_cast<std::size_t>(hit)])];
  if (runtime_) owner.PointerDown(*runtime_, e);
  if (e.kind == UiElement::Kind::Slider) DragSlider(hit, x);
  // The check on focusedSource_ keeps a second press on the same field from replacing the text
  // typed so far.
  if (e.kind == UiElement::Kind::InputField && focusedSource_ != e.source) {
    focusedSource_ = e.source;
    focusedText_ = e.text;
  }
}

void GameView::PointerMove(float x, float y) {
  const int hit = HitTest(ui_, x, y);
  hoveredSource_ = hit >= 0 ? ui_[static_cast<std::size_t>(hit)].source : nullptr;
  const int pressed = IndexOf(pressedSource_);
  // Follows the pressed slider, not the hovered element, so a drag continues when the pointer
  // leaves the slider's rectangle.
  if (pressed >= 0 && ui_[static_cast<std::size_t>(pressed)].kind == UiElement::Kind::Slider) DragSlider(pressed, x);
}

void GameView::PointerUp(float x, float y) {
  const int pressed = IndexOf(pressedSource_);
  // Cleared before the early return, so a press does not linger when its element has vanished.
  pressedSource_ = nullptr;
  if (pressed < 0 || !runtime_) return;
  UiElement& e = ui_[static_cast<std::size_t>(pressed)];
  Bridge& owner = *bridges_[static_cast<std::size_t>(owner_[static_cast<std::size_t>(pressed)])];
  // The pressed element gets its release even if the pointer has moved off it; the click below
  // depends on where it ended.
  owner.PointerUp(*runtime_, e);
  // A click is a press and release on the same element, as on a touch screen.
  if (HitTest(ui_, x, y) == pressed && e.kind != UiElement::Kind::Slider && e.kind != UiElement::Kind::InputField)
    owner.Click(*runtime_, e);
}

void GameView::TextInput(const std::string& utf8) {
  const int i = IndexOf(focusedSource_);
  if (i < 0 || !runtime_) return;
  // The bridge receives the whole new text and its answer becomes the edit's state, so a change it
  // makes to the text carries over to the next key.
  focusedText_ = bridges_[static_cast<std::size_t>(owner_[static_cast<std::size_t>(i)])]->SetInputText(
      *runtime_, ui_[static_cast<std::size_t>(i)], focusedText_ + utf8);
}

void GameView::Backspace() {
  const int i = IndexOf(focusedSource_);
  if (i < 0 || !runtime_ || focusedText_.empty()) return;
  // Drop one whole UTF-8 character.
  std::size_t n = focusedText_.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(focusedText_[n]) & 0xC0) == 0x80) --n;
  focusedText_ = bridges_[static_cast<std::size_t>(owner_[static_cast<std::size_t>(i)])]->SetInputText(
      *runtime_, ui_[static_cast<std::size_t>(i)], focusedText_.substr(0, n));
}

// The index is looked up before focus is cleared, because the lookup needs the source. A field
// that has disappeared loses focus without an EndEdit call.
void GameView::Submit() {
  const int i = IndexOf(focusedSource_);
  focusedSource_ = nullptr;
  if (i >= 0 && runtime_)
    bridges_[static_cast<std::size_t>(owner_[static_cast<std::size_t>(i)])]->EndEdit(*runtime_, ui_[static_cast<std::size_t>(i)]);
}

// Passes one mix through the bridges in turn; without a runtime it stays at its defaults.
AudioMix GameView::CollectAudio() {
  AudioMix mix;
  if (runtime_)
    for (auto& b : bridges_) b->CollectAudio(*runtime_, mix);
  return mix;
}

void GameView::Drive(const DriverCommands& c) {
  if (runtime_)
    for (auto& b : bridges_) b->Drive(*runtime_, c);
}

}  // namespace truck::render
