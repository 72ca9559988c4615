/*
 * Advances a tree of game objects frame by frame: Frame reads the clock, runs waiting Start calls,
 * fixed steps, Update, sequences, delayed calls and LateUpdate, then cleans up and performs a
 * requested scene load. Components enter the tick lists through Enable and leave through Disable,
 * which blanks the slot so that a running pass keeps its indices. Destroying detaches objects at
 * once but parks them in graveyard_ or deadComponents_, so raw pointers still held on the stack
 * stay valid until CompactLists. Callbacks may create, destroy or toggle objects, hence the list
 * copies, weak pointers and repeated state checks.
 */
#include "runtime/Runtime.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include "platform/Log.h"

namespace truck {
namespace {
Runtime* g_current = nullptr;
// The one thing the signal handler writes, hence this type. All runtimes share it and nothing here
// sets it back to 0.
volatile std::sig_atomic_t g_signalQuit = 0;
// Float noise in accumulated time must not push a wait one frame late.
constexpr double kTimeEpsilon = 1e-9;
// Most fixed steps one frame may run; a long stall then slows the game instead of spiralling.
constexpr int kMaxFixedStepsPerFrame = 8;
// Hooks may install further systems (services created on first use), which grows the list
// while it is walked; walking by index stays valid.
template <class F>
void EachSystem(std::vector<std::unique_ptr<RuntimeSystem>>& systems, F&& f) {
  for (std::size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
}
}  // namespace

// Runtimes nest: the newest becomes current and its destructor puts previous_ back. That pointer
// does not own, so destroy them in reverse order of construction. Reading the clock here gives the
// first Frame a starting point: built at 100 s and run at 100.016 s, it sees 0.016 s.
Runtime::Runtime(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(g_current) {
  g_current = this;
  time_.realtime = clock_->Seconds();
}

Runtime::~Runtime() {
  // Tear the world down with the usual callbacks, persistent objects included.
  auto roots = roots_;
  for (auto& r : roots) DestroyObject(*r);
  sequences_.clear();
  invokes_.clear();
  graveyard_.clear();
  deadComponents_.clear();
  roots_.clear();
  // Kept until now because the OnDisable and OnDestroy callbacks above may still call systems.
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

Runtime* Runtime::Current() { return g_current; }
void Runtime::RequestQuitFromSignal() { g_signalQuit = 1; }
bool Runtime::QuitRequested() const { return quitRequested_ || g_signalQuit != 0; }
Runtime& Runtime::Require() {
  if (!g_current) throw std::logic_error("no engine runtime is running");
  return *g_current;
}

// ---------------------------------------------------------------- scenes

void Runtime::RequestLoad(std::string_view name) {
  int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // Only noted here; EndOfFrame loads it after the frame's callbacks. A later request replaces
  // this one, while an unknown name leaves it in place.
  pendingLoad_ = PendingLoad{std::string(name), index};
}

void Runtime::RequestLoad(int buildIndex) {
  const std::string* name = scenes_.NameAt(buildIndex);
  if (!name) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build settings");
    return;
  }
  pendingLoad_ = PendingLoad{*name, buildIndex};
}

bool Runtime::LoadNow(std::string_view name) {
  int index = scenes_.IndexOf(name);
  if (index < 0) {
    RequestLoad(name);  // logs the error
    return false;
  }
  PerformLoad(std::string(name), index);
  return !lastLoadFailed_;
}

// Prepare runs while the old scene is untouched, so a failure there, thrown or reported as an
// empty instantiate, keeps that scene running. Only with instantiate in hand are the old objects
// destroyed and the new ones built.
void Runtime::PerformLoad(std::string name, int buildIndex) {
  const SceneRegistry::Prepare* prepare = scenes_.PrepareOf(buildIndex);
  std::string error;
  SceneRegistry::Instantiate instantiate;
  try {
    if (prepare) instantiate = (*prepare)(error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!instantiate) {
    Log::Error("Scene '" + name + "' failed to load: " + error);
    lastLoadFailed_ = true;
    return;
  }
  lastLoadFailed_ = false;

  EachSystem(systems_, [&](RuntimeSystem& s) { s.OnBeforeSceneUnload(); });
  auto roots = roots_;
  for (auto& r : roots)
    if (!r->persistent_) DestroyObject(*r);
  CompactLists();

  activeScene_ = std::move(name);
  activeBuildIndex_ = buildIndex;
  const std::size_t firstNew = roots_.size();
  // While set, attaching or enabling a component calls nothing; otherwise Awake would run before
  // the rest of the scene exists.
  loading_ = true;
  try {
    instantiate();
  } catch (const std::exception& e) {
    Log::Error("Scene '" + activeScene_ + "' failed while being built: " + e.what());
  }
  loading_ = false;
  EachSystem(systems_, [&](RuntimeSystem& s) { s.OnSceneObjectsCreated(); });

  // Creation phases: Awake for every component, then OnEnable for all, then Start for all.
  std::vector<std::weak_ptr<Component>> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    if (o.IsDestroyed() || !o.activeSelf()) return;
    for (auto& c : o.components_) all.push_back(c);
    for (auto& ch : o.children_) collect(*ch);
  };
  std::vector<std::shared_ptr<GameObject>> fresh(roots_.begin() + firstNew, roots_.end());
  for (auto& r : fresh) collect(*r);
  for (auto& w : all) {
    auto c = w.lock();
    // An earlier Awake may have destroyed, deactivated or already woken this one. enabled_ is not
    // tested: a disabled component still gets Awake.
    if (c && !c->destroyed_ && !c->awoken_ && c->owner_->activeInHierarchy()) {
      c->awoken_ = true;
      Safely(*c, "Awake", [&] { c->Awake(); });
    }
  }
  for (auto& w : all) {
    auto c = w.lock();
    if (c && !c->destroyed_ && c->awoken_ && c->enabled_ && !c->enableCalled_ &&
        c->owner_->activeInHierarchy())
      Enable(*c);
  }
  RunPendingStarts();
  EachSystem(systems_, [&](RuntimeSystem& s) { s.OnSceneLoaded(activeScene_); });
}

// ---------------------------------------------------------------- frame

void Runtime::Frame() {
  const double real = clock_->BeginFrame();
  const double udt = std::max(0.0, real - time_.realtime);
  time_.realtime = real;
  time_.unscaledDeltaTime = udt;
  time_.unscaledTime += udt;
  // Only scaled time is capped: with the default limit and scale, a 2 s stall gives a deltaTime of
  // 1/3 s, while unscaledTime advances by 2 s.
  const double dt = std::min(udt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;

  RunPendingStarts();

  if (time_.timeScale > 0 && time_.fixedDeltaTime > 0) {
    // Whole steps are taken out and the rest is carried over: 0.05 s at a 0.02 s step runs two and
    // leaves 0.01 s.
    time_.fixedAccumulator += dt;
    int steps = 0;
    while (time_.fixedAccumulator + kTimeEpsilon >= time_.fixedDeltaTime) {
      time_.fixedAccumulator -= time_.fixedDeltaTime;
      // The ninth due step is not run and the backlog is dropped: a 1/3 s frame at 0.02 s owes 16
      // steps but runs 8.
      if (++steps > kMaxFixedStepsPerFrame) {
        time_.fixedAccumulator = 0;
        break;
      }
      RunTick(Component::kFixedTick, "FixedUpdate", &Component::FixedUpdate);
      EachSystem(systems_, [&](RuntimeSystem& s) { s.OnFixedStep(time_.fixedDeltaTime); });
    }
  }

  RunTick(Component::kUpdateTick, "Update", &Component::Update);
  ResumeSequences();
  RunInvokes();
  RunTick(Component::kLateTick, "LateUpdate", &Component::LateUpdate);
  EachSystem(systems_, [&](RuntimeSystem& s) { s.OnFrameEnd(dt); });
  EndOfFrame();
}

// Walks by index because callbacks can append and move the storage, and reads each slot afresh
// because a callback can blank a later one through Disable.
void Runtime::RunTick(int tick, const char* what, void (Component::*callback)()) {
  auto& list = tickLists_[tick];
  const unsigned bit = 1u << tick;
  // Components enabled during the pass wait for the next one.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    Safely(*c, what, [c, callback] { (c->*callback)(); });
    // The base callback ran: the class has no work here, so it leaves this list for good.
    if ((c->idleTicks_ & bit) && list[i] == c) {
      // If the callback disabled and re-enabled the component, its slot is a new one further on
      // and list[i] is null; the test above then leaves both alone.
      list[i] = nullptr;
      c->tickSlots_[tick] = -1;
    }
  }
}

void Runtime::RunFrames(std::int64_t n) {
  for (std::int64_t i = 0; i < n && !QuitRequested(); ++i) Frame();
}

void Runtime::RunSeconds(double seconds) {
  // The margin keeps clock steps that add up to 0.9999999999 s from giving RunSeconds(1) an extra
  // frame.
  const double end = clock_->Seconds() + seconds - kTimeEpsilon;
  while (!QuitRequested() && clock_->Seconds() < end) Frame();
}

void Runtime::EndOfFrame() {
  CompactLists();
  if (pendingLoad_) {
    PendingLoad load = std::move(*pendingLoad_);
    // Cleared before the load, since Awake or Start in the new scene may request another, which
    // then waits for the next frame's end.
    pendingLoad_.reset();
    PerformLoad(std::move(load.name), load.buildIndex);
  }
}

// Shifts tick slots, so it belongs outside a RunTick pass. A stopped sequence that is still
// running stays until a later call, because its code is on the stack.
void Runtime::CompactLists() {
  // Coroutine frames go before the objects whose members they may still name.
  std::erase_if(sequences_, [](const auto& s) { return s->stopped && !s->running; });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  for (int tick = 0; tick < Component::kTickCount; ++tick) {
    auto& list = tickLists_[tick];
    if (std::find(list.begin(), list.end(), nullptr) == list.end()) continue;
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      // Disable finds a component by its slot, so the slot moves along: in [A, null, B], B goes
      // from 2 to 1.
      c->tickSlots_[tick] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  }
  // A sequence being resumed may still use something it has just destroyed, so nothing is freed
  // until a call made outside it.
  if (!currentSeq_) {
    graveyard_.clear();
    deadComponents_.clear();
  }
}

void Runtime::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // Start may enable further components, which queue in pendingStart_; the batch is taken out
    // first and the outer loop repeats until none are left.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& w : batch) {
      auto c = w.lock();
      // A component that is inactive now drops out, and Enable queues it again later because
      // started_ is still false. started_ also covers one queued twice by being toggled before its
      // Start.
      if (!c || c->destroyed_ || c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      Safely(*c, "Start", [&] { c->Start(); });
    }
  }
}

// ---------------------------------------------------------------- components and objects

void Runtime::Enable(Component& c) {
  // Set before the callback, so an OnEnable that disables its own component gets through Disable;
  // RunPendingStarts then drops the Start queued below.
  c.enableCalled_ = true;
  for (int tick = 0; tick < Component::kTickCount; ++tick) {
    if (c.idleTicks_ & (1u << tick)) continue;
    c.tickSlots_[tick] = static_cast<int>(tickLists_[tick].size());
    tickLists_[tick].push_back(&c);
  }
  Safely(c, "OnEnable", [&] { c.OnEnable(); });
  if (!c.started_) pendingStart_.push_back(c.weak_from_this());
}

void Runtime::Disable(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  for (int tick = 0; tick < Component::kTickCount; ++tick) {
    auto& list = tickLists_[tick];
    const int slot = c.tickSlots_[tick];
    // Blanked rather than erased, since erasing would shift the components behind it under a
    // running pass.
    if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() && list[slot] == &c)
      list[slot] = nullptr;
    c.tickSlots_[tick] = -1;
  }
  Safely(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::AwakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Safely(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have destroyed, disabled, deactivated or already enabled the component, so every
  // condition is read afresh.
  if (!c.destroyed_ && c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy()) Enable(c);
}

void Runtime::OnComponentAttached(Component& c) {
  if (loading_ || !c.owner_->activeInHierarchy()) return;
  AwakeAndEnable(c);
}

void Runtime::OnComponentEnabledChanged(Component& c) {
  if (loading_ || c.destroyed_ || !c.owner_->activeInHierarchy()) return;
  if (c.enabled_ && !c.enableCalled_) AwakeAndEnable(c);
  else if (!c.enabled_ && c.enableCalled_) Disable(c);
}

void Runtime::OnObjectActivated(GameObject& o) {
  if (loading_ || o.destroyed_ || !o.activeSelf_) return;
  // A copy, as callbacks may add or destroy components. The activity test repeats for each one, so
  // a callback that switches the object off ends the rest.
  auto components = o.components_;
  for (auto& c : components)
    if (o.activeInHierarchy()) AwakeAndEnable(*c);
  auto children = o.children_;
  for (auto& ch : children)
    if (ch->activeSelf_ && o.activeInHierarchy()) OnObjectActivated(*ch);
}

// Sequences are stopped even for a component that was already disabled, because Disable alone
// leaves them running. Delayed calls are not cancelled here; DestroyComponentNow does that.
void Runtime::OnObjectDeactivated(GameObject& o) {
  if (o.destroyed_) return;
  auto components = o.components_;
  for (auto& c : components) {
    Disable(*c);
    StopAllSequences(*c);
  }
  auto children = o.children_;
  for (auto& ch : children)
    if (ch->activeSelf_) OnObjectDeactivated(*ch);
}

std::shared_ptr<GameObject> Runtime::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, std::move(name));
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Runtime::ForEachComponent(GameObject& o, const std::function<void(Component&)>& f) {
  auto components = o.components_;
  for (auto& c : components) f(*c);
  auto children = o.children_;
  for (auto& ch : children) ForEachComponent(*ch, f);
}

void Runtime::Detach(GameObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
  if (it != list.end()) {
    // Takes a reference before the erase, which could otherwise free o while it is used below.
    graveyard_.push_back(*it);
    list.erase(it);
  }
  o.parent_ = nullptr;
}

// OnDisable goes through the whole tree before OnDestroy does, and the objects are marked
// destroyed after both. Only the top object enters the graveyard; its children live on through it.
void Runtime::DestroyObject(GameObject& o) {
  if (o.destroyed_) return;
  if (o.activeInHierarchy()) OnObjectDeactivated(o);
  ForEachComponent(o, [&](Component& c) { DestroyComponentNow(c, false); });
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.destroyed_ = true;
    for (auto& ch : g.children_) mark(*ch);
  };
  mark(o);
  Detach(o);
}

void Runtime::DestroyComponentNow(Component& c, bool sendDisable) {
  if (c.destroyed_) return;
  if (sendDisable) Disable(c);
  StopAllSequences(c);
  CancelInvoke(c, {}, true);
  if (c.awoken_) Safely(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
}

void Runtime::DestroyComponent(Component& c) {
  if (c.destroyed_) return;
  DestroyComponentNow(c, true);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    deadComponents_.push_back(*it);
    list.erase(it);
  }
}

void Runtime::MakePersistent(GameObject& o) {
  // PerformLoad tests the flag on roots only, so making A/B persistent keeps all of A.
  GameObject& root = o.Root();
  root.persistent_ = true;
}

GameObject* Runtime::Find(std::string_view path) const {
  GameObject* o = FindAny(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

GameObject* Runtime::FindAny(std::string_view path) const {
  return GameObject::FindInList(roots_, path);
}

std::size_t Runtime::ObjectCount() const {
  std::function<std::size_t(const GameObject&)> count = [&](const GameObject& o) {
    std::size_t n = 1;
    for (const auto& ch : o.children()) n += count(*ch);
    return n;
  };
  std::size_t n = 0;
  for (const auto& r : roots_) n += count(*r);
  return n;
}

// ---------------------------------------------------------------- application events

void Runtime::SendApplicationFocus(bool focused) {
  for (auto* c : FindComponents<Component>())
    Safely(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void Runtime::SendApplicationPause(bool paused) {
  // Systems hear of a pause before the components; Shutdown goes the other way, so OnQuit follows
  // whatever components did in OnApplicationQuit.
  EachSystem(systems_, [&](RuntimeSystem& s) { s.OnApplicationPause(paused); });
  for (auto* c : FindComponents<Component>())
    Safely(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (auto* c : FindComponents<Component>(true))
    Safely(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  EachSystem(systems_, [&](RuntimeSystem& s) { s.OnQuit(); });
}

}  // namespace truck
