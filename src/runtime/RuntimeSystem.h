#pragma once
// An engine service that takes part in the frame (physics, audio, animation, prefs, devices).
#include <string>

namespace truck {

class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // After the components' FixedUpdate of each fixed step.
  virtual void OnFixedStep(double dt) {}
  // After LateUpdate, once per frame, with the scaled frame duration.
  virtual void OnFrameEnd(double dt) {}
  // Before the objects of the current scene are destroyed for a load.
  virtual void OnBeforeSceneUnload() {}
  // After a new scene's objects exist, before their creation callbacks run.
  virtual void OnSceneObjectsCreated() {}
  // After the new scene's Start phase.
  virtual void OnSceneLoaded(const std::string& name) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnQuit() {}
};

}  // namespace truck
