#pragma once
// Everything the window shows of a running game, without the event loop: collects the frame
// from the bridges, draws scene, UI, adverts and the FPS counter, and routes pointer and text
// input to the UI element under it. The window runner, the render tests and the benchmark all
// drive this same object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI.h"
#include "render/Bridges.h"
#include "render/Font.h"
#include "render/ImagePassRenderer.h"
#include "render/ScenePicture.h"
#include "render/Minimap.h"
#include "render/SceneRenderer.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"

namespace truck::render {

class GameView {
 public:
  // Needs a current OpenGL context. `bridges` may be empty (tests fill frames by hand).
  GameView(std::vector<std::unique_ptr<Bridge>> bridges, std::string textureDir);
  ~GameView();

  // Collects from the bridges and draws one frame into the current framebuffer.
  void Render(Runtime* runtime, int width, int height, double realSeconds);
  // Draws a given scene and UI list (benchmark, tests).
  void Draw(const RenderFrame& frame, const std::vector<UiElement>& ui, int width, int height);

  // Pointer in window pixels; a touch is the same as the left mouse button.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  void TextInput(const std::string& utf8);
  void Backspace();
  void Submit();  // Enter: leaves the text input
  bool TextFocused() const { return focusedSource_ != nullptr; }

  void ToggleFps() { showFps_ = !showFps_; }
  // Keyboard and gamepad focus over the controls of the last frame that a press would reach;
  // each returns whether it did anything (false leaves the key to the game).
  bool Navigate(UIFocus::Step step);
  bool PressFocused();
  bool Back();
  bool HasFocus() const { return focus_.focused() != nullptr; }
  Minimap& minimap() { return minimap_; }
  const RenderFrame& frame() const { return frame_; }
  const std::vector<UiElement>& ui() const { return ui_; }
  const std::vector<AdView>& ads() const { return ads_; }
  AudioMix CollectAudio();
  void Drive(const DriverCommands& c);
  double fps() const { return fps_; }
  const SceneRenderer& sceneRenderer() const { return scene_; }
  // The close button of a full-screen advert in a window of width x height.
  static Rect CloseButtonRect(int width, int height);

 private:
  // Behind a pause or level-end panel the scene stands still: drawn once and kept, then reused.
  enum class Still { No, Keep, Reuse };
  Still StillScene(Runtime* runtime, int width, int height);
  void DrawScene(const RenderFrame& frame, const std::vector<UiElement>& ui, int width, int height);
  int IndexOf(const void* source) const;
  // Hands the focus the controls a press at their centre reaches (the topmost panel's).
  void FindControls();
  // A frame around the focused control, drawn over it.
  void AddFocusFrame();
  void DrawAds(int width, int height);
  void DrawFps(int width, int height);
  void DrawMinimap(const std::vector<UiElement>& ui, int width, int height);
  void DragSlider(int index, float x);

  std::vector<std::unique_ptr<Bridge>> bridges_;
  TextureCache textures_;
  std::unique_ptr<Font> font_;
  SceneRenderer scene_;
  ImagePassRenderer imagePass_;
  ScenePicture picture_;
  Still still_ = Still::No;
  CameraView lastCamera_;  // the last camera that drew the scene, for a level end without one
  UiRenderer uiRenderer_;
  Minimap minimap_;
  Runtime* runtime_ = nullptr;
  RenderFrame frame_;
  std::vector<UiElement> ui_;
  std::vector<int> owner_;  // bridge of each UI element
  std::vector<AdView> ads_;
  int width_ = 0, height_ = 0;
  const void* hoveredSource_ = nullptr;
  const void* pressedSource_ = nullptr;
  const void* focusedSource_ = nullptr;
  std::string focusedText_;
  UIFocus focus_;
  bool showFps_ = false;
  double fps_ = 0, fpsWindowStart_ = -1, lastSeconds_ = 0;
  int fpsFrames_ = 0;
};

}  // namespace truck::render
