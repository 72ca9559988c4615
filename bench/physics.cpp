// Physics steps per second of a road scene: one truck with its trailer driving round a block on
// its autopilot, and 30 traffic cars lapping the roads around it, each with its trigger volume.
// One frame is one 50 Hz step here, so frames per second are physics steps per second. The
// second argument puts the kit camera on the truck in the third-person view, whose clearance
// sweeps run every frame.
#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/physics/PhysicsWorld.h"
#include "platform/VehicleKit.h"
#include "runtime/physics/VehicleBuilder.h"

namespace truck {
namespace {

void BM_RoadSceneStep(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  Runtime runtime(std::make_unique<VirtualClock>(0.02));
  const int cars = static_cast<int>(state.range(0));
  const bool camera = state.range(1) != 0;
  vehicles::RoadScene scene;
  runtime.scenes().AddBuilt("Road", [&] {
    scene = vehicles::BuildRoadScene(cars);
    auto& pilot = scene.truck->gameObject().AddComponent<Autopilot>();
    pilot.loop = true;
    pilot.targetSpeed = 35;
    pilot.SetRoute(vehicles::BlockRoute());
    scene.truck->engineRunning = true;
    if (camera) GameObject::Create("RigCamera")->AddComponent<VehicleCamera>().SetTarget(scene.truck);
  });
  runtime.LoadNow("Road");
  runtime.RunFrames(100);  // settled and moving
  for (auto _ : state) runtime.Frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  state.counters["bodies"] = static_cast<double>(PhysicsWorld::Of(runtime).BodyCount());
  state.counters["truck_kmh"] = scene.truck->speed();
}
BENCHMARK(BM_RoadSceneStep)->Args({30, 0})->Args({0, 0})->Args({30, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace truck
