#pragma once
// A behaviour attached to a scene object. The engine calls, in this order and on the main thread:
//   Awake (first creation phase), OnEnable, Start (second phase, before the component's first
//   Update), then every frame Update and LateUpdate, every physics step FixedUpdate; OnDisable when
//   the component or its object is switched off; OnDestroy with the object or the scene.
// When a scene loads, Awake runs for every component of the scene, then OnEnable for all, then
// Start for all, before the first frame.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Sequence.h"
#include "platform/TypeRegistry.h"

namespace truck {

class GameObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }
  // The registered class name, or "Component" for an unregistered class.
  std::string_view ClassName() const;

  template <class T>
  T* GetComponent() const;

  // --- callbacks ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject& other) {}
  virtual void OnTriggerExit(GameObject& other) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  // --- timed sequences ---
  // Runs the sequence up to its first wait. Fails (error log, empty handle) while the object is
  // inactive in the hierarchy. Sequences end when the object is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  bool IsRunning(SequenceHandle handle) const;

  // --- delayed and repeating calls of registered operations, in scaled game time ---
  void Invoke(std::string_view operation, double delay);
  void InvokeRepeating(std::string_view operation, double first, double period);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;
  // Calls a registered operation by name; false (with an error log) when there is none.
  bool CallOperation(std::string_view operation, const OpArg& arg = {});

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool destroyed_ = false;
  // The per-frame callbacks, each with its own runtime list. A base (empty) callback marks itself
  // here when first called, so the runtime stops calling a class that has no work for it.
  enum Tick { kFixedTick, kUpdateTick, kLateTick, kTickCount };
  unsigned char idleTicks_ = 0;            // bit per Tick: the class does not override it
  int tickSlots_[kTickCount] = {-1, -1, -1};  // index in each runtime list while enabled
};

}  // namespace truck

#include "platform/GameObject.h"

namespace truck {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace truck
