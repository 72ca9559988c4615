#pragma once
// The engine runtime: owns the scene objects, runs the frame loop, the timed sequences, the
// delayed calls, the scene switching and the clock.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "runtime/Clock.h"
#include "runtime/RuntimeSystem.h"
#include "runtime/SceneRegistry.h"

namespace truck {

struct TimeState {
  double time = 0, deltaTime = 0;
  double unscaledTime = 0, unscaledDeltaTime = 0;
  double realtime = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedAccumulator = 0;
  double maximumDeltaTime = 1.0 / 3.0;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  int qualityLevel = 2;
};

namespace detail {
struct SequenceState {
  enum class WaitKind { None, Scaled, Realtime, NextFrame, Until };
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Sequence root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::int64_t frame = 0;
  std::function<bool()> predicate;
  bool stopped = false;
  bool running = false;
};
}  // namespace detail

class Runtime {
 public:
  explicit Runtime(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime the game code talks to (the most recently constructed live one).
  static Runtime* Current();
  static Runtime& Require();

  // --- scenes ---
  SceneRegistry& scenes() { return scenes_; }
  void RequestLoad(std::string_view name);
  void RequestLoad(int buildIndex);
  // Loads at once (start-up, tests). Returns false when the scene is unknown or fails to build.
  bool LoadNow(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneBuildIndex() const { return activeBuildIndex_; }
  bool LoadPending() const { return pendingLoad_.has_value(); }

  // --- frames ---
  void Frame();
  void RunFrames(std::int64_t n);
  // Runs frames until `seconds` of real (clock) time have passed or Quit is asked.
  void RunSeconds(double seconds);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Clock& clock() { return *clock_; }

  // --- objects ---
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(std::string_view path) const;
  GameObject* FindAny(std::string_view path) const;  // active or not
  std::shared_ptr<GameObject> CreateObject(std::string name, GameObject* parent);
  void DestroyObject(GameObject& o);
  void DestroyComponent(Component& c);
  void MakePersistent(GameObject& o);
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  std::size_t ObjectCount() const;

  // --- systems ---
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systemTypes_.push_back(typeid(T));
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (std::size_t i = 0; i < systems_.size(); ++i)
      if (systemTypes_[i] == typeid(T)) return static_cast<T*>(systems_[i].get());
    return nullptr;
  }

  // --- application ---
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const;
  // From a signal handler (SIGINT, SIGTERM): every runtime ends its run loop at the next frame,
  // so the quit notifications still run and unsaved progress is written.
  static void RequestQuitFromSignal();
  void SendApplicationFocus(bool focused);
  void SendApplicationPause(bool paused);
  // Quit notifications to every component and system (once).
  void Shutdown();

  // --- sequences and delayed calls (used through Component) ---
  SequenceHandle StartSequence(Component& owner, Sequence seq);
  void StopSequence(Component& owner, SequenceHandle h);
  void StopAllSequences(const Component& owner);
  bool IsRunning(const Component& owner, SequenceHandle h) const;
  std::size_t SequenceCount() const;
  detail::SequenceState* currentSequence() const { return currentSeq_; }

  void Invoke(Component& owner, std::string_view op, double delay, double period);
  void CancelInvoke(const Component& owner, std::string_view op, bool all);
  bool IsInvoking(const Component& owner, std::string_view op, bool all) const;

  // Runs a component callback; a thrown exception becomes an error log line.
  template <class F>
  void Safely(Component& c, const char* what, F&& f);

  // Activation bookkeeping (used through GameObject).
  void OnObjectActivated(GameObject& o);
  void OnObjectDeactivated(GameObject& o);
  void OnComponentAttached(Component& c);
  void OnComponentEnabledChanged(Component& c);

 private:
  friend class GameObject;
  struct InvokeEntry {
    std::weak_ptr<Component> owner;
    const Component* key;
    std::string op;
    double due;
    double period;  // < 0: once
    bool cancelled = false;
  };

  void AwakeAndEnable(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void DestroyComponentNow(Component& c, bool sendDisable);
  void DestroyTree(GameObject& o);
  void RunTick(int tick, const char* what, void (Component::*callback)());
  void RunPendingStarts();
  void ResumeSequences();
  void Resume(detail::SequenceState& s);
  void RunInvokes();
  void CompactLists();
  void EndOfFrame();
  void PerformLoad(std::string name, int buildIndex);
  void ForEachComponent(GameObject& o, const std::function<void(Component&)>& f);
  void Detach(GameObject& o);

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  SceneRegistry scenes_;
  std::string activeScene_;
  int activeBuildIndex_ = -1;
  struct PendingLoad {
    std::string name;
    int buildIndex;
  };
  std::optional<PendingLoad> pendingLoad_;
  bool loading_ = false;
  bool lastLoadFailed_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;

  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::shared_ptr<GameObject>> graveyard_;  // destroyed, freed at end of frame
  std::vector<std::shared_ptr<Component>> deadComponents_;
  // Enabled components by per-frame callback (Component::Tick), in the order they were enabled;
  // null slots are compacted at the end of the frame.
  std::vector<Component*> tickLists_[Component::kTickCount];
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::unique_ptr<detail::SequenceState>> sequences_;
  std::uint64_t nextSequenceId_ = 1;
  detail::SequenceState* currentSeq_ = nullptr;
  std::vector<InvokeEntry> invokes_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  std::vector<std::type_index> systemTypes_;
  Runtime* previous_ = nullptr;
};

template <class F>
void Runtime::Safely(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(c.ClassName()) + "." + what + " on '" + c.gameObject().Path() +
               "' failed: " + e.what());
  }
}

template <class T>
std::vector<T*> Runtime::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    if (o.IsDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
    for (auto* t : o.GetComponents<T>()) out.push_back(t);
    for (const auto& ch : o.children()) walk(*ch);
  };
  for (const auto& r : roots_) walk(*r);
  return out;
}

}  // namespace truck
