// The headless check scene as an operator runs it.
#include <gtest/gtest.h>

#include "RunBinary.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "LoopbackHttpServer.h"

namespace truck {
namespace {

// Runs the real game binary headless on one scene and judges it from outside, by exit status and
// printed text. Each test gives RunCheck its extra flags and gets both back in a RunResult. The
// output checks are substring searches, so other log lines may stand around the expected ones. A
// fetch that fails still has to exit with 0; a non-zero status is expected just for bad flags.
struct RunResult {
  int status;
  std::string output;
};

RunResult RunCheck(const std::string& args) {
  RunResult r{-1, {}};
  r.status = testing::RunBinary("--headless --scene RemoteConfigCheck --seconds 5 " + args, &r.output);
  return r;
}

// Expected from the bundled template and from the loopback server alike, since the server hands
// out the same content file.
const char* kLastLine = "OffroadLevel5: Rewarded=True, Interstitial=False\n";

TEST(RemoteConfigCheckRun, BundledTemplatePrintsTheSummaryWithEveryDefault) {
  RunResult r = RunCheck("");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("✅ Firebase initialized successfully."), std::string::npos) << r.output;
  // The line break inside the literal makes the summary follow the success message directly.
  EXPECT_NE(r.output.find("✅ Remote Config fetched successfully:\nBase Ads: AdsEnabled=True"), std::string::npos);
  EXPECT_NE(r.output.find("Unlockables - Daily: Rewarded=True, Interstitial=False\n"), std::string::npos);
  EXPECT_NE(r.output.find(kLastLine), std::string::npos);
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST(RemoteConfigCheckRun, BrokenTemplateIsAFetchFailureNotACrash) {
  const std::string path = ::testing::TempDir() + "broken_remote_config.json";
  // The JSON stops after a colon, so it cannot parse. The temporary stream closes at the end of
  // this statement, which puts the text on disk before the game starts.
  std::ofstream(path) << "{\"parameters\": {\"ads_enabled\": ";
  RunResult r = RunCheck("--remote-config " + path);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("❌ Remote Config fetch failed: the template from " + path), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("fetched successfully"), std::string::npos);
  EXPECT_NE(r.output.find("isRemoteConfigReady=False, configFetchedSuccessfully=False, CanShowAds=False"),
            std::string::npos);
}

TEST(RemoteConfigCheckRun, HttpSourceFromLoopback) {
  std::ifstream in(std::string(TRUCK_SOURCE_DIR) + "/content/remote_config.json");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  testing::LoopbackHttpServer server(200, body);
  RunResult r = RunCheck("--remote-config " + server.Url());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(kLastLine), std::string::npos) << r.output;
  // Shows that the values came over HTTP; repeated requests are allowed.
  EXPECT_GE(server.requests(), 1);
}

TEST(RemoteConfigCheckRun, UnavailableDependenciesKeepTheDefaults) {
  RunResult r = RunCheck("--remote-config-fault deps-unavailable");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("❌ Could not resolve all Firebase dependencies: UnavailableOther"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("isRemoteConfigReady=True, configFetchedSuccessfully=False, CanShowAds=True"),
            std::string::npos);
}

TEST(RemoteConfigCheckRun, BadFlagsAreUsageErrors) {
  EXPECT_NE(RunCheck("--remote-config https://127.0.0.1/x.json").status, 0);
  EXPECT_NE(RunCheck("--remote-config-fault sometimes").status, 0);
}

}  // namespace
}  // namespace truck
