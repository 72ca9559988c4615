// The small in-level displays: the speedometer, the count-down and the coin flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TestRuntime.h"
#include "level/Blinker.h"
#include "level/CoinFlyEffect.h"
#include "level/Countdown.h"
#include "level/WiperSweep.h"
#include "level/speed.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace truck {
namespace {

using testing::RuntimeTest;

constexpr double kFrame = 1.0 / 60;

// Whole km/h, halves to the even neighbour, between a leading space and " KM/H".
TEST(SpeedTextTest, RoundsHalvesToEvenAndKeepsItsSpaces) {
  const std::pair<float, const char*> cases[] = {{2.5f, " 2 KM/H"},  {3.5f, " 4 KM/H"},
                                                 {0.5f, " 0 KM/H"},  {0.49f, " 0 KM/H"},
                                                 {2.51f, " 3 KM/H"}, {99.5f, " 100 KM/H"},
                                                 {0, " 0 KM/H"},     {1234.4f, " 1234 KM/H"}};
  for (const auto& [kmh, text] : cases) {
    std::string out = "old";
    speed::Format(kmh, out);
    EXPECT_EQ(out, text) << kmh;
  }
}

class DisplaysTest : public RuntimeTest {
 protected:
  template <class T>
  T& Add(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<T>();
  }
};

// The first truck that is there and active is measured; with none the text stays, and without
// a text nothing happens.
TEST_F(DisplaysTest, TheSpeedometerShowsTheFirstPresentActiveTruck) {
  speed* meter = nullptr;
  Rigidbody *parked = nullptr, *driven = nullptr;
  LoadBuilt("Speed", [&] {
    parked = &Add<Rigidbody>("Parked");
    driven = &Add<Rigidbody>("Driven");
    meter = &Add<speed>("Meter");
    meter->speedText = Ref<Text>(std::static_pointer_cast<Text>(
        Add<Text>("Text").shared_from_this()));
    meter->carRigidbodies = {Ref<Rigidbody>(), Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(parked->shared_from_this())),
                             Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(driven->shared_from_this()))};
  });
  parked->gameObject().SetActive(false);
  parked->SetVelocity({10, 0, 0});
  driven->SetVelocity({0, 0, 5});  // 18 km/h
  meter->Update();
  EXPECT_EQ(meter->speedText->text, " 18 KM/H");
  driven->gameObject().SetActive(false);
  meter->Update();
  EXPECT_EQ(meter->speedText->text, " 18 KM/H") << "no truck qualifies: the text stays";
  parked->gameObject().SetActive(true);
  meter->Update();
  EXPECT_EQ(meter->speedText->text, " 36 KM/H");
  meter->speedText = nullptr;
  meter->Update();
}

// From the start value down to 0, one value per interval of game time; the count ends one
// interval after 0 and never shows -1. A negative start shows nothing.
TEST_F(DisplaysTest, TheCountDownShowsEachValueForOneIntervalDownToZero) {
  struct Case {
    int start;
    float interval;
    bool secondText;
  };
  for (const Case c : {Case{3, 0.5f, true}, Case{10, 1, false}, Case{-1, 1, true}}) {
    SCOPED_TRACE(c.start);
    Countdown* count = nullptr;
    Text *a = nullptr, *b = nullptr;
    LoadBuilt("Count" + std::to_string(c.start), [&] {
      a = &Add<Text>("A");
      b = &Add<Text>("B");
      a->text = b->text = "-";
      count = &Add<Countdown>("Count");
      count->startValue = c.start;
      count->interval = c.interval;
      count->uiText = Ref<Text>(std::static_pointer_cast<Text>(a->shared_from_this()));
      if (c.secondText) count->UItext2 = Ref<Text>(std::static_pointer_cast<Text>(b->shared_from_this()));
    });
    std::vector<std::pair<std::string, double>> shown;  // each new text and when it appeared
    const double t0 = runtime.time().time;
    for (int i = 0; i < 60 * 13; ++i) {
      if (shown.empty() || shown.back().first != a->text) shown.push_back({a->text, runtime.time().time - t0});
      runtime.Frame();
    }
    if (c.start < 0) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(a->text, "-");
      EXPECT_EQ(b->text, "-");
      continue;
    }
    ASSERT_EQ(static_cast<int>(shown.size()), c.start + 1);
    for (int k = 0; k <= c.start; ++k) {
      EXPECT_EQ(shown[static_cast<std::size_t>(k)].first, std::to_string(c.start - k));
      EXPECT_NEAR(shown[static_cast<std::size_t>(k)].second, k * c.interval, 1.5 * kFrame);
    }
    EXPECT_EQ(b->text, c.secondText ? "0" : "-");
    EXPECT_EQ(count->currentValue, -1);
  }
}

// A switched-on indicator blinks its lamps; the wipers sweep while "WiperOn" is set and come
// back to rest when it is cleared.
TEST_F(DisplaysTest, IndicatorsBlinkAndWipersSweepWhileOn) {
  GameObject *indicator = nullptr, *lamp = nullptr, *pivot = nullptr;
  AudioSource* tick = nullptr;
  Animator* wipers = nullptr;
  LoadBuilt("Truck", [&] {
    indicator = GameObject::Create("Indicator").get();
    indicator->AddComponent<Blinker>().period = 0.8f;
    tick = &indicator->AddComponent<AudioSource>();
    tick->playOnAwake = false;
    tick->clip = AudioClip::Register("test-tick", 0.05);
    lamp = GameObject::Create("Lamp", indicator).get();
    GameObject& w = *GameObject::Create("Wipers");
    wipers = &w.AddComponent<Animator>();
    w.AddComponent<WiperSweep>().period = 1.2f;
    pivot = GameObject::Create("Pivot", &w).get();
  });
  std::vector<bool> lit;
  // A tick starts on the frame whose end finds the clip at most a frame in.
  std::vector<int> ticks;
  auto ticked = [&] { return tick->isPlaying() && tick->time() <= kFrame + 1e-6; };
  for (int i = 0; i < 96; ++i) {  // 1.6 s: two cycles
    runtime.Frame();
    if (i % 12 == 6) lit.push_back(lamp->activeSelf());  // the middle of each 0.2 s
    if (ticked()) ticks.push_back(i);
  }
  EXPECT_EQ(lit, (std::vector<bool>{true, true, false, false, true, true, false, false}));
  ASSERT_EQ(ticks.size(), 2u) << "one tick as the lamps go on in each cycle";
  EXPECT_LE(ticks[0], 1) << "switching on ticks at once";
  EXPECT_NEAR(ticks[1] - ticks[0], 48, 1);
  indicator->SetActive(false);
  bool quiet = true;
  for (int i = 0; i < 60; ++i) {
    runtime.Frame();
    quiet = quiet && !ticked();
  }
  EXPECT_TRUE(quiet) << "an indicator switched off still ticks";

  const float rest = pivot->transform().localEulerAngles().z;
  for (int i = 0; i < 30; ++i) runtime.Frame();
  EXPECT_NEAR(pivot->transform().localEulerAngles().z, rest, 1e-3) << "off: at rest";
  wipers->SetBool("WiperOn", true);
  for (int i = 0; i < 36; ++i) runtime.Frame();  // half a stroke: the far end
  EXPECT_GT(std::abs(pivot->transform().localEulerAngles().z - rest), 50);
  wipers->SetBool("WiperOn", false);
  for (int i = 0; i < 72; ++i) runtime.Frame();  // the stroke under way finishes
  EXPECT_NEAR(pivot->transform().localEulerAngles().z, rest, 1e-3);
}

class CoinFlightTest : public DisplaysTest {
 protected:
  void Build(int coins) {
    LoadBuilt("Coins", [&] {
      GameObject& canvas = *GameObject::Create("Canvas");
      canvas.AddComponent<CanvasScaler>();
      effect = &Add<CoinFlyEffect>("Effect", &canvas);
      GameObject& coin = *GameObject::Create("Coin", &canvas);
      coin.AddComponent<UIRect>().size = {40, 40};
      coin.AddComponent<Image>().sprite = "coin";
      GameObject::Create("Shine", &coin)->AddComponent<Image>();
      coin.SetActive(false);
      auto rect = [&](const char* name, Vec3 at) {
        UIRect& r = Add<UIRect>(name, &canvas);
        r.transform().SetLocalPosition(at);
        return Ref<UIRect>(std::static_pointer_cast<UIRect>(r.shared_from_this()));
      };
      effect->coinTemplate = coin.ref();
      effect->coinStartPos = rect("Start", kStart);
      effect->coinTarget = rect("Target", kTarget);
      effect->coinCount = coins;
    });
  }
  // Every coin seen so far with its last position; runs one frame.
  void Track() {
    for (const auto& child : effect->gameObject().children()) {
      bool known = false;
      for (auto& [coin, at] : flights) known |= coin.get() == child.get();
      if (!known) flights.push_back({child->ref(), child->transform().position()});
    }
    for (auto& [coin, at] : flights)
      if (coin) at = coin->transform().position();
    runtime.Frame();
  }
  int Flying() {
    int n = 0;
    for (auto& [coin, at] : flights) n += coin.IsSet();
    return n;
  }

  static constexpr Vec3 kStart{-300, -100, 0};
  static constexpr Vec3 kTarget{500, 400, 0};
  CoinFlyEffect* effect = nullptr;
  std::vector<std::pair<Ref<GameObject>, Vec3>> flights;
};

// A burst spawns its coins 0.05 s apart under the effect, each a copy of the template that flies
// for a second in a straight line and is gone one frame after it arrives.
TEST_F(CoinFlightTest, EachCoinFliesForItsTimeAndGoesOneFrameAfterArriving) {
  Build(10);
  ASSERT_EQ(CoinFlyEffect::Instance.get(), effect);
  effect->PlayCoinEffect();
  ASSERT_EQ(effect->gameObject().childCount(), 1);
  GameObject& first = *effect->gameObject().children()[0];
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(first.GetComponent<Image>()->sprite, "coin");
  EXPECT_EQ(first.childCount(), 1) << "the template's children come along";
  EXPECT_NEAR(Distance(first.transform().position(), kStart), 0, 1e-3);
  Ref<GameObject> firstCoin = first.ref();
  int arrived = -1, gone = -1;
  const Vec3 end = kStart + (kTarget - kStart) * 1.0f;  // where the last step puts it, exactly
  for (int frame = 0; frame < 120 && gone < 0; ++frame) {
    const Vec3 p = firstCoin->transform().position();
    if (arrived < 0 && p.x == end.x && p.y == end.y && p.z == end.z) arrived = frame;
    Track();
    if (!firstCoin) gone = frame;
    if (frame == 30) {
      const Vec3 p = firstCoin->transform().position();
      EXPECT_NEAR(Distance(p, kStart) / Distance(kTarget, kStart), 0.5, 0.02) << "constant speed";
      EXPECT_NEAR(Distance(p, kStart) + Distance(kTarget, p), Distance(kTarget, kStart), 1e-2)
          << "a straight line";
    }
  }
  EXPECT_NEAR(arrived, 60, 1);
  EXPECT_EQ(gone, arrived);  // destroyed in the frame after the one that placed it there
  for (int i = 0; i < 60; ++i) Track();
  EXPECT_EQ(flights.size(), 10u);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(effect->gameObject().childCount(), 0);
}

// Coins keep the target they started with; the ones spawned after the move take the new one.
TEST_F(CoinFlightTest, MovingTheTargetMidBurstOnlyRedirectsTheLaterCoins) {
  Build(10);
  effect->PlayCoinEffect();
  for (int i = 0; i < 14; ++i) Track();  // 0.23 s: five coins out
  const int early = static_cast<int>(flights.size());
  ASSERT_EQ(early, 5);
  const Vec3 moved{-600, 300, 0};
  effect->coinTarget->transform().SetLocalPosition(moved);
  for (int i = 0; i < 150; ++i) Track();
  ASSERT_EQ(flights.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(Distance(flights[static_cast<std::size_t>(i)].second, i < early ? kTarget : moved), 0, 1e-3)
        << "coin " << i;
}

TEST_F(CoinFlightTest, NoCoinsSpawnsNothing) {
  Build(0);
  effect->PlayCoinEffect();
  for (int i = 0; i < 90; ++i) Track();
  EXPECT_TRUE(flights.empty());
}

// A scene load during a burst ends it with its scene: no coin, no sequence and no error stay.
TEST_F(CoinFlightTest, ABurstWhileTheSceneUnloadsLeavesNothingBehind) {
  Build(10);
  effect->PlayCoinEffect();
  for (int i = 0; i < 10; ++i) Track();
  ASSERT_GT(Flying(), 0);
  LoadBuilt("Empty", [] { GameObject::Create("Nothing"); });
  for (int i = 0; i < 120; ++i) runtime.Frame();
  EXPECT_EQ(Flying(), 0);
  EXPECT_FALSE(CoinFlyEffect::Instance);
  EXPECT_TRUE(runtime.FindComponents<Image>(true).empty());
  for (const LogLine& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace truck
