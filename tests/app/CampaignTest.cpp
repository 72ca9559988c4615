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
#include <functional>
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
  // Adverts by the placement that asked for them: the free coins' rewarded advert was asked for
  // once, there to show, and paid.
  EXPECT_TRUE(std::regex_search(r.text, std::regex(R"(\n  rewarded_ad_getfreeCoins +1 +1 +1 +0\.\d*[1-9])")))
      << r.text;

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

// Seeded fault campaigns: every kind at random moments. Each ends with all ten levels or a clear
// word on where play could not go on, and always with the balance its ledger says. Under the
// sanitizers (several times slower) a few seeds stand for the twenty.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRUCK_CAMPAIGN_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TRUCK_CAMPAIGN_SANITIZED)
constexpr int kFaultSeeds = 3;
#else
constexpr int kFaultSeeds = 20;
#endif

class CampaignUnderFaults : public ::testing::TestWithParam<int> {};

TEST_P(CampaignUnderFaults, EndsCompleteOrSaysWhereAndBalances) {
  const int seed = GetParam();
  const auto dir = FreshDir("faults-" + std::to_string(seed));
  const Report r = RunCampaign(dir, "--faults all --seed " + std::to_string(seed));
  ASSERT_TRUE(r.code == 0 || r.code == 1) << r.text;  // no crash, no usage error
  EXPECT_TRUE(r.balanced()) << r.text;
  if (r.code == 0) EXPECT_EQ(r.done, 10) << r.text;
  else EXPECT_NE(r.text.find("play could not go on: "), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("faults injected"), std::string::npos) << r.text;
  EXPECT_EQ(r.text.find("inconsistent"), std::string::npos) << r.text;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CampaignUnderFaults, ::testing::Range(1, kFaultSeeds + 1));

// Runs a script on the data directory first, as a stand-in for an earlier session of the game.
void Prepare(const std::filesystem::path& dir, const std::string& lines) {
  const std::string script = dir.string() + "-prepare.txt";
  std::ofstream(script) << lines << "quit\n";
  std::string out;
  ASSERT_EQ(testing::RunBinary("--headless --scene MainMenu --log-level error --data-dir " + dir.string() +
                                   " --script " + script,
                               &out),
            0)
      << out;
  std::filesystem::remove(script);
}

struct BadStore {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

class CampaignOnABadStore : public ::testing::TestWithParam<BadStore> {};

TEST_P(CampaignOnABadStore, PlaysOnFromWhatCanBeRead) {
  const auto dir = FreshDir(std::string("bad-") + GetParam().name);
  std::filesystem::create_directories(dir);
  GetParam().make(dir);
  const Report r = RunCampaign(dir);
  EXPECT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(r.done, 10) << r.text;
  EXPECT_TRUE(r.balanced()) << r.text;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, CampaignOnABadStore,
    ::testing::Values(
        BadStore{"garbage",
                 [](const std::filesystem::path& d) {
                   std::ofstream(d / "prefs.sqlite", std::ios::binary) << std::string(3000, '\x5a');
                 }},
        BadStore{"truncated",
                 [](const std::filesystem::path& d) {
                   Prepare(d, "set-key totalcash int 700\nset-key levels0 int 1\n");
                   std::filesystem::resize_file(d / "prefs.sqlite", 1500);
                 }},
        // Values the game never writes: out of range, negative, of the wrong kind.
        BadStore{"foreign-values",
                 [](const std::filesystem::path& d) {
                   Prepare(d,
                           "set-key totalcash int -4000\nset-key SelectedTruck int 99\n"
                           "set-key SelectedCompanion int -7\nset-key levels0 string done\n"
                           "set-key levels1 int 5\nset-key Offroadlevels3 int 1\nset-key Modes int 9\n"
                           "set-key SelectedWeather int 42\nset-key control int -1\n"
                           "set-key CurrentDay int 1000\nset-key LastClaimTime string yesterday\n");
                 }}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::erase(n, '-');
      return n;
    });

// Killed with SIGKILL at random moments and started again on the same directory, the campaign
// goes on from its stored progress. What a kill may lose is what the game keeps unsaved until its
// next save point: a level whose complete panel showed but whose next scene had not loaded.
TEST(Campaign, KilledAtRandomMomentsItGoesOnFromItsStoredProgress) {
  const auto dir = FreshDir("kills");
  std::mt19937 rng(7);
  const std::string cmd = std::string(TRUCK_BINARY) + " " + kCommon + " --data-dir " + dir.string();
  for (int kill = 0; kill < 3; ++kill) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  const Report r = RunCampaign(dir);
  EXPECT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(r.done, 10) << r.text;
  EXPECT_TRUE(r.balanced()) << r.text;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace truck
