// A headless run that reaches its end does not wait for a remote-config server that never
// answers: the fetch holds its frames no longer than the run lasts and the end abandons it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "LoopbackHttpServer.h"
#include "RunBinary.h"

namespace truck {
namespace {

TEST(HeadlessFetchEnd, ARunEndsOnTimeWithAFetchInFlight) {
  testing::LoopbackHttpServer silent(200, "", /*silent=*/true);
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("fetch-end-" + std::to_string(::getpid()));
  for (const char* bound : {"--seconds 1", "--frames 60"}) {
    const auto start = std::chrono::steady_clock::now();
    std::string out;
    EXPECT_EQ(testing::RunBinary("--headless " + std::string(bound) + " --log-level warning --data-dir " +
                                     dir.string() + " --remote-config " + silent.Url(),
                                 &out),
              0)
        << out;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The fetch timeout is 60 s; the run's own length is 1 s.
    EXPECT_LT(seconds, 15) << bound;
    EXPECT_GE(silent.requests(), 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace truck
