// Cost of one frame of a busy scene: 10,000 active objects with an update callback and 1,000
// suspended timed sequences.
#include <benchmark/benchmark.h>

#include "runtime/Runtime.h"

namespace truck {
namespace {

// Each Spinner does one multiply-add per frame, so the timing mostly reflects the runtime's own
// cost of driving objects and waiting sequences; building, loading and starting the sequences all
// happen before the timed loop.
class Spinner : public Component {
 public:
  void Update() override { angle += 90.0f * static_cast<float>(Time::deltaTime()); }
  Sequence Sleep() {
    // At 1/60 s a frame, one wait spans 216,000 frames; the endless loop then waits again, so the
    // sequence never finishes.
    for (;;) co_await Wait(3600.0);
  }
  float angle = 0;
};

void BM_FrameWithTenThousandUpdatesAndThousandSequences(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  Runtime runtime(std::make_unique<VirtualClock>(1.0 / 60.0));
  runtime.scenes().AddBuilt("Busy", [] {
    for (int i = 0; i < 10000; ++i) GameObject::Create("Obj" + std::to_string(i))->AddComponent<Spinner>();
  });
  runtime.LoadNow("Busy");
  auto spinners = runtime.FindComponents<Spinner>();
  // Needs the load first, since spinners holds what the loaded scene contains.
  for (int i = 0; i < 1000; ++i) spinners[i]->StartSequence(spinners[i]->Sleep());
  for (auto _ : state) runtime.Frame();
  state.counters["objects"] = static_cast<double>(spinners.size());
  state.counters["sequences"] = static_cast<double>(runtime.SequenceCount());
}
BENCHMARK(BM_FrameWithTenThousandUpdatesAndThousandSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace truck
