// Allocations and cost per frame of the HUD's speedometer and of a coin flight under way, against
// the same scene without them. Both should add nothing to the heap once started.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "level/CoinFlyEffect.h"
#include "level/speed.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

constexpr int kCoins = 40;
constexpr float kLongFlight = 1e9f;  // s: every coin is still flying while the frames are measured

template <class T>
Ref<T> RefTo(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

// Arg 0: a falling body and a text only; arg 1: the speedometer reading the body into the text
// and a burst of coins in flight.
void BM_DisplaysFrameAllocations(benchmark::State& state) {
  const bool displays = state.range(0) != 0;
  Log::SetStderrLevel(LogLevel::Off);
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60.0));
  CoinFlyEffect* effect = nullptr;
  rt.scenes().AddBuilt("Displays", [&] {
    auto& body = GameObject::Create("Truck")->AddComponent<Rigidbody>();
    body.mass = 9000;
    GameObject& canvas = *GameObject::Create("Canvas");
    canvas.AddComponent<CanvasScaler>();
    auto& text = GameObject::Create("Speed", &canvas)->AddComponent<Text>();
    if (!displays) return;
    auto& meter = GameObject::Create("Meter", &canvas)->AddComponent<speed>();
    meter.carRigidbodies = {RefTo(body)};
    meter.speedText = RefTo(text);
    GameObject& coin = *GameObject::Create("Coin", &canvas);
    coin.AddComponent<UIRect>().size = {40, 40};
    coin.AddComponent<Image>().sprite = "coin";
    coin.SetActive(false);
    auto& start = GameObject::Create("Start", &canvas)->AddComponent<UIRect>();
    auto& target = GameObject::Create("Target", &canvas)->AddComponent<UIRect>();
    target.transform().SetLocalPosition({800, 400, 0});
    effect = &GameObject::Create("Effect", &canvas)->AddComponent<CoinFlyEffect>();
    effect->coinTemplate = coin.ref();
    effect->coinStartPos = RefTo(start);
    effect->coinTarget = RefTo(target);
    effect->coinCount = kCoins;
    effect->moveTime = kLongFlight;
  });
  rt.LoadNow("Displays");
  if (effect) effect->PlayCoinEffect();
  for (int i = 0; i < 180; ++i) rt.Frame();  // every coin spawned, the speed rising each frame
  long long frames = 0;
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    rt.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["coins_flying"] = effect ? effect->gameObject().childCount() : 0;
}
BENCHMARK(BM_DisplaysFrameAllocations)->Arg(0)->Arg(1)->ArgName("displays")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace truck
