#pragma once
// The window the render benchmarks draw into: hidden, 1280x720, no vsync, on the offscreen
// driver unless the environment names another.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/Window.h"

namespace truck::render {

// Null (and the benchmark skipped with the reason) when no window can be opened.
inline std::unique_ptr<Window> OpenBenchWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = Window::Open(o, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

// CPU seconds of the whole process, the rasteriser's threads included: on a shared machine
// the work a frame takes varies much less than its wall time.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace truck::render
