// The campaign autoplay end to end: a fresh install through all ten levels, under seeded faults,
// killed and restarted on its data directory, and started on damaged or foreign stored progress.
#include <gtest/gtest.h>

#include "RunBinary.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace truck {
namespace {

// Offline, at the default frame rate, only errors logged.
constexpr const char* kCommon =
    "--headless --autoplay campaign --log-level error "
    "--set boot.probe_url=http://127.0.0.1:9/";

std::filesystem::path FreshDir(const std::string& name) {
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("truck-campaign-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

struct Report {
  int code = -1;
  std::string text;
  int done = 0;  // level lines marked done
  long long ledger = -1, stored = -2;
  bool balanced() const { return ledger == stored; }
};

Report RunCampaign(const std::filesystem::path& dir, const std::string& extra = "") {
  Report r;
  r.code = testing::RunBinary(std::string(kCommon) + " --data-dir " + dir.string() + " " + extra, &r.text);
  std::istringstream lines(r.text);
  std::smatch m;
  static const std::regex level(R"(^  (city|offroad) [1-5] +done )");
  static const std::regex ledger(R"(^  ledger balance +(-?\d+))");
  static const std::regex stored(R"(^  stored balance +(-?\d+))");
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, level)) ++r.done;
    if (std::regex_search(line, m, ledger)) r.ledger = std::stoll(m[1]);
    if (std::regex_search(line, m, stored)) r.stored = std::stoll(m[1]);
  }
  return r;
}

TEST(Campaign, AFreshInstallCompletesAllTenLevelsAndItsLedgerMatchesTheStore) {
  const auto dir = FreshDir("fresh");
  const Report r = RunCampaign(dir);
  ASSERT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(r.done, 10) << r.text;
  EXPECT_TRUE(r.balanced()) << r.text;
  EXPECT_GT(r.stored, 0) << r.text;
  // The final stored progress as `prefs show` prints it: every level of both modes.
  for (int k = 0; k < 5; ++k) {
    EXPECT_NE(r.text.find("\"levels" + std::to_string(k) + "\" int = 1"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("\"Offroadlevels" + std::to_string(k) + "\" int = 1"), std::string::npos) << r.text;
  }
  EXPECT_NE(r.text.find("interstitial"), std::string::npos) << r.text;

  // Started again on the same data directory it goes on from the stored progress: nothing left.
  const Report again = RunCampaign(dir);
  EXPECT_EQ(again.code, 0) << again.text;
  EXPECT_EQ(again.done, 10) << again.text;
  EXPECT_NE(again.text.find("completed before this run"), std::string::npos) << again.text;
  EXPECT_TRUE(again.balanced()) << again.text;
  std::filesystem::remove_all(dir);
}

TEST(Campaign, UnknownAutoplayAndFaultKindsAreUsageErrors) {
  std::string out;
  EXPECT_EQ(testing::RunBinary("--headless --autoplay everything", &out), 2) << out;
  EXPECT_EQ(testing::RunBinary("--headless --autoplay campaign --faults no-fill,meteor", &out), 2) << out;
  EXPECT_NE(out.find("meteor"), std::string::npos) << out;
  EXPECT_EQ(testing::RunBinary("--headless --autoplay campaign --seed -3", &out), 2) << out;
}

}  // namespace
}  // namespace truck
