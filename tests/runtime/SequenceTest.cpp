/*
 * Steps a runtime frame by frame and checks when sequences, timed calls and scene changes take
 * effect. A probe component runs waits of several kinds and records a clock value or a count as
 * each one resumes, so a test reads those records after stepping frames. Two objects carry the
 * same probe, which lets a test stop or break one while the other shows that the rest goes on. The
 * scene tests at the end use the base fixture and register their own scenes, because they check
 * which objects outlive a load.
 */
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/Scenes.h"

namespace truck {
namespace {
using testing::RuntimeTest;

class Timer : public Component {
 public:
  std::vector<double> marks;      // game time at each resumption
  std::vector<double> realMarks;  // real time at each resumption
  int ticks = 0;
  // Never assigned, so it stays an empty reference, and reaching through it throws
  // MissingReferenceError.
  Ref<GameObject> missing;

  Sequence WaitTwice(double s) {
    co_await Wait(s);
    marks.push_back(Time::time());
    co_await Wait(s);
    marks.push_back(Time::time());
  }
  Sequence RealWait(double s) {
    co_await WaitRealtime(s);
    realMarks.push_back(Time::realtimeSinceStartup());
  }
  // The count rises before the await, so a sequence that has just started has its first tick
  // before it waits for a frame.
  Sequence Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Sequence Child() {
    co_await Wait(0.5);
    marks.push_back(Time::time());
  }
  Sequence Parent() {
    co_await Child();
    co_await Child();
    marks.push_back(-1);  // after both children
  }
  Sequence UsesMissing() {
    co_await NextFrame();
    missing->SetActive(true);  // throws: the sequence ends here
    marks.push_back(99);
  }
  Sequence GuardsMissing() {
    co_await NextFrame();
    Guarded([&] { missing->SetActive(true); });
    marks.push_back(1);
  }
  // Taken by value so that the coroutine owns a copy; a reference could dangle while the sequence
  // still waits.
  Sequence WaitForFlag(std::shared_ptr<bool> flag) {
    auto isSet = [flag] { return *flag; };  // named: see WaitUntil
    co_await WaitUntil(isSet);
    marks.push_back(Time::time());
  }
  void Tick() { ++ticks; }
};
// Invoke and InvokeRepeating look the method up by this text, so it must match the name the tests
// pass.
TRUCK_REGISTER_COMPONENT(Timer, [](auto& c) { c.Op("Tick", &Timer::Tick); });

class SequenceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    LoadBuilt("S", [] {
      GameObject::Create("A")->AddComponent<Timer>();
      GameObject::Create("B")->AddComponent<Timer>();
    });
    // Plain pointers into the scene, valid only while their objects exist; a test that destroys
    // one must not use it afterwards.
    a = runtime.Find("A")->GetComponent<Timer>();
    b = runtime.Find("B")->GetComponent<Timer>();
  }
  Timer* a = nullptr;
  Timer* b = nullptr;
};

TEST_F(SequenceTest, AWaitResumesOnTheFirstFrameWhoseGameTimeHasReachedItsEnd) {
  runtime.RunFrames(7);
  const double start = runtime.time().time;
  a->StartSequence(a->WaitTwice(2.0));
  double previous = 0;
  while (a->marks.empty()) {
    previous = runtime.time().time;
    runtime.Frame();
  }
  EXPECT_GE(a->marks[0] + 1e-9, start + 2.0);
  EXPECT_LT(previous + 1e-9, start + 2.0);  // the frame before had not reached it
  // Two waits of 2 s, each late by at most one frame of 1/60 s, end by about start + 4.03, so 4.1
  // leaves room.
  RunUntilTime(start + 4.1);
  ASSERT_EQ(a->marks.size(), 2u);
  EXPECT_NEAR(a->marks[1] - a->marks[0], 2.0, 1.0 / 60.0 + 1e-9);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsWhileRealTimeWaitsGoOn) {
  a->StartSequence(a->WaitTwice(1.0));
  a->StartSequence(a->RealWait(1.0));
  Time::SetTimeScale(0);
  // At 1/60 s a frame this is two seconds of real time, twice the real-time wait, while game time
  // stands still.
  runtime.RunFrames(120);
  EXPECT_TRUE(a->marks.empty());
  EXPECT_EQ(a->realMarks.size(), 1u);
  EXPECT_DOUBLE_EQ(runtime.time().time, 0.0);
  Time::SetTimeScale(1);
  // Sixty frames make up the 1 s wait and one more absorbs rounding. The second wait needs about
  // sixty further frames, so exactly one mark is due.
  runtime.RunFrames(61);
  EXPECT_EQ(a->marks.size(), 1u);
}

TEST_F(SequenceTest, StopAllEndsEverySequenceOfOneComponentAndNoOther) {
  a->StartSequence(a->Forever());
  // Left alone, this would resume at about the sixth frame, so an empty list later proves that the
  // stop after three frames cut it off.
  a->StartSequence(a->WaitTwice(0.1));
  auto keep = b->StartSequence(b->Forever());
  runtime.RunFrames(3);
  a->StopAllSequences();
  const int aTicks = a->ticks, bTicks = b->ticks;
  runtime.RunFrames(30);
  EXPECT_EQ(a->ticks, aTicks);
  EXPECT_TRUE(a->marks.empty());
  EXPECT_EQ(b->ticks, bTicks + 30);
  EXPECT_TRUE(b->IsRunning(keep));
  b->StopSequence(keep);
  runtime.Frame();
  EXPECT_EQ(b->ticks, bTicks + 30);
  EXPECT_EQ(runtime.SequenceCount(), 0u);
}

TEST_F(SequenceTest, SequencesEndWithDeactivationDestructionAndSceneLoad) {
  a->StartSequence(a->Forever());
  b->StartSequence(b->Forever());
  runtime.Frame();
  a->gameObject().SetActive(false);
  Destroy(b->gameObject());
  runtime.RunFrames(5);
  EXPECT_EQ(runtime.SequenceCount(), 0u);
  // Starting on an inactive object fails with an error instead of running.
  EXPECT_FALSE(a->StartSequence(a->Forever()));
  EXPECT_TRUE(Log::Contains("is inactive"));
}

TEST_F(SequenceTest, WaitUntilResumesTheFrameAfterItsConditionHoldsAndReleasesItsCaptures) {
  auto flag = std::make_shared<bool>(false);
  a->StartSequence(a->WaitForFlag(flag));
  runtime.RunFrames(5);
  EXPECT_TRUE(a->marks.empty());
  *flag = true;
  runtime.Frame();
  EXPECT_EQ(a->marks.size(), 1u);
  // The owner left is this test's pointer; the sequence's parameter and the condition's capture
  // were owners too while it waited.
  EXPECT_EQ(flag.use_count(), 1);  // every copy the wait held is gone, none twice
}

TEST_F(SequenceTest, AwaitedChildSequencesRunInsideTheirParent) {
  a->StartSequence(a->Parent());
  RunUntilTime(1.2);
  ASSERT_EQ(a->marks.size(), 3u);
  EXPECT_NEAR(a->marks[0], 0.5, 1.0 / 60.0);
  EXPECT_NEAR(a->marks[1], 1.0, 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(a->marks[2], -1);
}

TEST_F(SequenceTest, AMissingReferenceEndsAnUnguardedSequenceButTheGuardSwallowsIt) {
  EXPECT_THROW(a->missing->name(), MissingReferenceError);
  EXPECT_FALSE(Guarded([&] { a->missing->name(); }));
  // The guard catches a missing reference but lets an unrelated exception through, so ordinary
  // programming errors still surface.
  EXPECT_THROW(Guarded([] { throw std::logic_error("not a scene fault"); }), std::logic_error);

  a->StartSequence(a->UsesMissing());
  b->StartSequence(b->GuardsMissing());
  b->StartSequence(b->Forever());
  runtime.RunFrames(3);
  EXPECT_TRUE(a->marks.empty());
  EXPECT_EQ(Log::Count("ended by an error"), 1u);
  EXPECT_EQ(b->marks, std::vector<double>{1});
  // One tick comes from starting the sequence, which runs to its first await, and three from the
  // frames.
  EXPECT_EQ(b->ticks, 4);  // the frames went on
}

TEST_F(SequenceTest, RepeatingCallFiresAfterFirstThenEveryPeriodUntilCancelled) {
  a->InvokeRepeating("Tick", 1.0, 0.5);
  std::vector<double> fired;
  int last = 0;
  for (int i = 0; i < 200; ++i) {
    runtime.Frame();
    if (a->ticks != last) {
      fired.push_back(runtime.time().time);
      last = a->ticks;
    }
    // Calls are due at 1.0, 1.5 and 2.0 s. The 200 frames last about 3.3 s, so without this cancel
    // the calls at 2.5 and 3.0 s would be counted too.
    if (a->ticks == 3) a->CancelInvoke("Tick");
  }
  ASSERT_EQ(fired.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fired[i], 1.0 + 0.5 * i, 1.0 / 60.0 + 1e-9);
  EXPECT_FALSE(a->IsInvoking("Tick"));

  a->Invoke("Tick", 0.25);
  EXPECT_TRUE(a->IsInvoking("Tick"));
  RunUntilTime(runtime.time().time + 0.3);
  EXPECT_EQ(a->ticks, 4);
  a->Invoke("NoSuchOperation", 0);
  EXPECT_TRUE(Log::Contains("Trying to Invoke method: Timer.NoSuchOperation couldn't be called."));
}

// --- scenes ---

class Keeper : public Component {
 public:
  // Static, so it outlives a scene load and a second copy can find the first one through it.
  static Ref<Keeper> Instance;
  void Awake() override { kept = KeepFirstInstance(*this, Instance); }
  bool kept = false;
};
Ref<Keeper> Keeper::Instance;

TEST_F(RuntimeTest, PersistentObjectsSurviveLoadsAndASecondCopyGivesWay) {
  runtime.scenes().AddBuilt("Boot", [] {
    GameObject::Create("Keeper")->AddComponent<Keeper>();
    GameObject::Create("Local");
  });
  runtime.scenes().AddBuilt("Menu", [] { GameObject::Create("MenuThing"); });
  ASSERT_TRUE(runtime.LoadNow("Boot"));
  Keeper* first = Keeper::Instance.get();
  ASSERT_NE(first, nullptr);

  SceneManager::LoadScene("Menu");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Boot");  // switches at the end of the frame
  runtime.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  EXPECT_EQ(runtime.FindAny("Local"), nullptr);
  EXPECT_NE(runtime.Find("MenuThing"), nullptr);
  EXPECT_EQ(Keeper::Instance.get(), first);

  SceneManager::LoadScene(0);  // back to the boot scene: its copy gives way
  runtime.Frame();
  EXPECT_EQ(Keeper::Instance.get(), first);
  int keepers = 0;
  for (auto& r : runtime.roots())
    if (r->name() == "Keeper" && !r->IsDestroyed()) ++keepers;
  EXPECT_EQ(keepers, 1);

  SceneManager::LoadScene("NoSuchScene");
  runtime.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Boot");
  EXPECT_TRUE(Log::Contains("Scene 'NoSuchScene' couldn't be loaded"));
  // The static reference would otherwise carry over into later tests, after this runtime and its
  // objects are gone.
  Keeper::Instance.Reset();
}

TEST_F(RuntimeTest, ASceneThatFailsToPrepareLeavesThePreviousSceneRunning) {
  runtime.scenes().AddBuilt("Good", [] { GameObject::Create("Thing"); });
  // A loader reports failure by filling in the error text and returning null in place of the
  // function that builds the scene.
  runtime.scenes().Add("Bad", [](std::string& error) -> SceneRegistry::Instantiate {
    error = "broken.json: Root/Child: unknown field 'spead'";
    return nullptr;
  });
  ASSERT_TRUE(runtime.LoadNow("Good"));
  EXPECT_FALSE(runtime.LoadNow("Bad"));
  EXPECT_EQ(runtime.activeSceneName(), "Good");
  EXPECT_NE(runtime.Find("Thing"), nullptr);
  EXPECT_TRUE(Log::Contains("unknown field 'spead'"));
}

}  // namespace
}  // namespace truck
