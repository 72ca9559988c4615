#pragma once
// The rendering data of one runtime that is not in a component: the scene's render settings, the
// enabled cameras and the reflection probes with renders in flight.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Rendering.h"
#include "runtime/RuntimeSystem.h"

namespace truck {

class Runtime;

class RenderState : public RuntimeSystem {
 public:
  static RenderState& Of(Runtime& runtime);
  static RenderState& Current();

  RenderSettingsState settings;
  int environmentUpdates = 0;  // DynamicGI::UpdateEnvironment calls
  // Headless runs finish probe renders at frame end; a renderer that draws them clears this.
  bool finishProbeRendersAtFrameEnd = true;

  std::vector<Camera*> cameras;  // enabled, in enable order
  // The last Graphics::Blit: how many so far and through which material (nullptr: a copy). The
  // window reads it after handing a camera's image effect its images.
  int blits = 0;
  int canCopyTextures = -1;  // the setting render.copy_texture once read: 0 or 1
  const Material* lastBlitMaterial = nullptr;
  std::vector<std::weak_ptr<Component>> probesInFlight;
  // Full-screen panels up over a scene that stands still (pause, level end): the window may draw
  // the scene once and reuse that picture.
  int stillScenePanels = 0;

  void OnBeforeSceneUnload() override {
    settings = RenderSettingsState{};
    stillScenePanels = 0;
  }
  void OnFrameEnd(double dt) override;

 private:
  std::vector<std::weak_ptr<Component>> finishing_;
};

}  // namespace truck
