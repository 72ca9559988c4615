/*
 * Pins down the order in which the runtime calls a component's lifecycle methods. Probe components
 * write their id and the method name to the fixture's journal, and each test compares the full
 * list, so a missing, extra or misplaced call fails. Scenes are built in code through LoadBuilt,
 * and the journal is cleared after loading where only later events matter.
 */
#include <gtest/gtest.h>

#include "TestRuntime.h"

namespace truck {
namespace {
using testing::Journal;
using testing::RuntimeTest;

// Holds the journal by reference, so the journal has to outlive the last OnDestroy call.
class Probe : public Component {
 public:
  Probe(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
  void Awake() override { j_.Add(id_ + ".Awake"); }
  void OnEnable() override { j_.Add(id_ + ".OnEnable"); }
  void Start() override { j_.Add(id_ + ".Start"); }
  // Updates are recorded only on request; otherwise each frame would add lines to journals that
  // are about something else.
  void Update() override {
    if (logUpdates) j_.Add(id_ + ".Update");
  }
  void OnDisable() override { j_.Add(id_ + ".OnDisable"); }
  void OnDestroy() override { j_.Add(id_ + ".OnDestroy"); }
  bool logUpdates = false;

 private:
  Journal& j_;
  std::string id_;
};

using Events = std::vector<std::string>;

TEST_F(RuntimeTest, SceneLoadRunsEachCreationPhaseForAllComponentsBeforeTheFirstFrame) {
  Journal& j = journal;
  LoadBuilt("S", [&] {
    auto a = GameObject::Create("A");
    a->AddComponent<Probe>(j, "a");
    auto b = GameObject::Create("B", a.get());
    b->AddComponent<Probe>(j, "b");
    auto hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>(j, "h");
  });
  // The phases are grouped across objects: both Awake calls come before the first OnEnable, and
  // both OnEnable calls before the first Start. The hidden object adds nothing.
  EXPECT_EQ(j.events, (Events{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start",
                              "b.Start"}));

  // An inactive object's components wake when it is activated, Start before their first Update.
  j.events.clear();
  runtime.Find("A")->GetComponent<Probe>()->logUpdates = true;
  runtime.FindAny("Hidden")->GetComponent<Probe>()->logUpdates = true;
  runtime.FindAny("Hidden")->SetActive(true);
  EXPECT_EQ(j.events, (Events{"h.Awake", "h.OnEnable"}));
  // Activation ran Awake and OnEnable at once, but Start waits for this frame and comes before any
  // Update in it, even that of the older object.
  runtime.Frame();
  EXPECT_EQ(j.events, (Events{"h.Awake", "h.OnEnable", "h.Start", "a.Update", "h.Update"}));
}

TEST_F(RuntimeTest, DeactivationStopsUpdatesButKeepsTheComponent) {
  Journal& j = journal;
  LoadBuilt("S", [&] {
    auto a = GameObject::Create("A");
    a->AddComponent<Probe>(j, "a").logUpdates = true;
  });
  GameObject* a = runtime.Find("A");
  j.events.clear();
  a->SetActive(false);
  runtime.Frame();
  EXPECT_EQ(j.events, (Events{"a.OnDisable"}));
  EXPECT_NE(a->GetComponent<Probe>(), nullptr);
  a->SetActive(true);
  runtime.Frame();
  // Awake and Start happen once in a component's life.
  EXPECT_EQ(j.events, (Events{"a.OnDisable", "a.OnEnable", "a.Update"}));

  j.events.clear();
  // Switching off the component alone has the same effect as deactivating its object: one
  // OnDisable and no more updates.
  a->GetComponent<Probe>()->SetEnabled(false);
  runtime.Frame();
  EXPECT_EQ(j.events, (Events{"a.OnDisable"}));
}

TEST_F(RuntimeTest, DestroyEndsTheObjectAtOnceForHandlesAndFreesItAtFrameEnd) {
  Journal& j = journal;
  LoadBuilt("S", [&] {
    auto a = GameObject::Create("A");
    a->AddComponent<Probe>(j, "a");
    GameObject::Create("Child", a.get())->AddComponent<Probe>(j, "c");
  });
  // Handles are taken before the destroy, one to the object and one to a component on its child,
  // to show that both stop working together.
  Ref<GameObject> a = runtime.Find("A")->ref();
  Ref<Probe> child(std::static_pointer_cast<Probe>(
      runtime.Find("A/Child")->GetComponent<Probe>()->shared_from_this()));
  j.events.clear();
  Destroy(*a);
  EXPECT_FALSE(a.IsSet());
  EXPECT_FALSE(child.IsSet());
  // Use through a dead handle throws, although the memory is released only at the end of the
  // frame.
  EXPECT_THROW(child->logUpdates = true, MissingReferenceError);
  // The whole subtree is disabled, parent first, before the first OnDestroy runs.
  EXPECT_EQ(j.events, (Events{"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"}));
  runtime.Frame();
  // The handle still exists here, so the expired pointer shows that a handle does not keep its
  // object alive.
  EXPECT_TRUE(a.weak().expired());
}

}  // namespace
}  // namespace truck
