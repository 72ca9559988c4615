#pragma once
// A headless runtime on a virtual 60 Hz clock, for tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck::testing {

// Records named events in order, shared by the components of a test.
struct Journal {
  std::vector<std::string> events;
  void Add(std::string e) { events.push_back(std::move(e)); }
};

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) {
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
  }
  ~RuntimeTest() override { Log::SetStderrLevel(LogLevel::Info); }

  VirtualClock& clock() { return static_cast<VirtualClock&>(runtime.clock()); }
  // Registers a scene built by `build` and loads it now.
  void LoadBuilt(const std::string& name, std::function<void()> build) {
    runtime.scenes().AddBuilt(name, std::move(build));
    ASSERT_TRUE(runtime.LoadNow(name));
  }
  // Runs frames until game time reaches `t` (at most 100000 frames).
  void RunUntilTime(double t) {
    for (int i = 0; i < 100000 && runtime.time().time + 1e-9 < t; ++i) runtime.Frame();
  }

  Journal journal;  // outlives the runtime, so teardown callbacks may still record
  Runtime runtime;
};


}  // namespace truck::testing
