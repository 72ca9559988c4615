// The shipped advert smoke run, end to end through the binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace truck {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// One JSON value per line. A file that cannot be opened gives an empty list, while a malformed
// line makes the parser throw and so fails the test.
std::vector<json> Lines(const fs::path& p) {
  std::vector<json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

// Runs the smoke script into a fresh data directory; returns the exit status.
int RunSmoke(const fs::path& dir, const std::string& extra = "") {
  // Leftovers of an earlier run would add to the report files and could change what the game does.
  fs::remove_all(dir);
  const std::string content = std::string(TRUCK_SOURCE_DIR) + "/content";
  const std::string cmd = std::string(TRUCK_BINARY) + " --headless --log-level off --data-dir " +
                          dir.string() + " --scene AdsTest --script " + content +
                          "/scripts/ads-smoke.txt " + extra + " > /dev/null";
  // This is a wait status, not the plain exit code, so callers take it apart with WIFEXITED and
  // WEXITSTATUS.
  return std::system(cmd.c_str());
}

// What a run reported, without its wall-clock stamps.
std::vector<std::string> Reports(const fs::path& dir) {
  std::vector<std::string> out;
  for (const char* file : {"analytics.jsonl", "attribution.jsonl"})
    for (json j : Lines(dir / file)) {
      // The loop variable is a copy, so dropping the stamp leaves the file alone. Everything else,
      // including the order of records, takes part in the comparison.
      j.erase("time");
      out.push_back(j.dump());
    }
  return out;
}

// Runs a and b use the same settings in separate directories and must report the same; run c
// changes only the consent setting.
TEST(AdsSmoke, EveryFormatShowsAndIsReportedAndARunRepeatsExactly) {
  const fs::path dir = fs::temp_directory_path() / ("truck-ads-smoke-" + std::to_string(getpid()));
  int status = RunSmoke(dir / "a");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // A set, so repeated impressions of one format count once; a missing format or an unexpected one
  // fails.
  std::set<std::string> formats;
  for (const json& j : Lines(dir / "a" / "analytics.jsonl"))
    if (j["type"] == "event" && j["name"] == "ad_impression") formats.insert(j["params"]["ad_format"]);
  EXPECT_EQ(formats, (std::set<std::string>{"Banner", "Interstitial Ad", "Rewarded Ad",
                                            "RewardedInterstitial Ad", "Appopen Ad"}));
  std::set<int> types;
  for (const json& j : Lines(dir / "a" / "attribution.jsonl"))
    if (j["type"] == "ad_impression") types.insert(j["record"]["adType"].get<int>());
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5}));

  status = RunSmoke(dir / "b");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Reports(dir / "a"), Reports(dir / "b"));

  // Consent not required takes the other path to the same adverts.
  status = RunSmoke(dir / "c", "--set ads.consent_required=0");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
