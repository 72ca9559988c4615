#pragma once
// How the window reads the running scene and feeds input back. Each engine subsystem (rendering
// data, UI, audio, vehicles, adverts) registers a bridge from its own source file; the window
// calls every registered bridge once per frame. Nothing here depends on a particular component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/InputMapper.h"
#include "render/Mixer.h"
#include "render/RenderFrame.h"
#include "render/UiLayout.h"

namespace truck {
class Runtime;
}

namespace truck::render {

struct AudioMix {
  std::vector<VoiceState> voices;
  float masterVolume = 1;
  bool listenerEnabled = false;
};

// A banner or full-screen advert of the simulated network, as the window draws it.
struct AdView {
  std::string label;
  bool fullScreen = false;
  Rect rect;                  // banners: pixels in the window
  double closeInSeconds = 0;  // full screen: > 0 shows "reward in N s" instead of the close button
  std::uint64_t id = 0;
};

class Bridge {
 public:
  virtual ~Bridge() = default;
  // Scene: camera, lights, sky, meshes.
  virtual void CollectScene(Runtime&, RenderFrame&) {}
  // UI elements in draw order, laid out for a screen of width x height pixels.
  virtual void CollectUi(Runtime&, int width, int height, std::vector<UiElement>&) {}
  virtual void CollectAudio(Runtime&, AudioMix&) {}
  virtual void CollectAds(Runtime&, int width, int height, std::vector<AdView>&) {}

  // Input back into the scene. `element` is one this bridge collected (its `source` is set).
  virtual void Click(Runtime&, const UiElement&) {}
  virtual void PointerDown(Runtime&, const UiElement&) {}
  virtual void PointerUp(Runtime&, const UiElement&) {}
  virtual void SetSliderValue(Runtime&, const UiElement&, float normalised) {}
  // Returns the text the input holds afterwards (a character limit may cut it).
  virtual std::string SetInputText(Runtime&, const UiElement&, const std::string& text) { return text; }
  // Editing of a text input ended (Enter, or a press elsewhere).
  virtual void EndEdit(Runtime&, const UiElement&) {}
  virtual void Drive(Runtime&, const DriverCommands&) {}
  virtual void CloseAd(Runtime&, std::uint64_t id) {}
};

using BridgeFactory = std::function<std::unique_ptr<Bridge>()>;
// Call from a static initialiser; the window makes one of each when it opens.
bool RegisterBridge(std::string name, BridgeFactory factory);
std::vector<std::unique_ptr<Bridge>> MakeBridges();
// One registered bridge by name ("ui", "audio", "vehicle", "ads", "scene"), or nullptr.
std::unique_ptr<Bridge> MakeBridge(const std::string& name);

}  // namespace truck::render
