// `truckgame figures` over every catalogue truck, alone and with the loaded trailer: the driving
// figures a heavy truck gives (docs/physics.md), each within its band.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "RunBinary.h"

namespace truck {
namespace {

struct Band {
  float low, high;
};

// The figure lines by their words with each number as "#" ("0-50 km/h # s"), and their numbers.
std::map<std::string, std::vector<float>> Figures(const std::string& args) {
  std::string out;
  EXPECT_EQ(testing::RunBinary("figures " + args, &out), 0) << out;
  std::map<std::string, std::vector<float>> figures;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, key;
    std::vector<float> numbers;
    while (words >> word) {
      float v = 0;
      char rest = 0;
      const bool number = std::sscanf(word.c_str(), "%f%c", &v, &rest) == 1;
      if (number) numbers.push_back(v);
      key += (key.empty() ? "" : " ") + (number ? std::string("#") : word);
    }
    figures[key] = numbers;
  }
  return figures;
}

void ExpectIn(const std::map<std::string, std::vector<float>>& f, const std::string& name, std::size_t i,
              Band band, const std::string& which) {
  auto it = f.find(name);
  ASSERT_TRUE(it != f.end() && it->second.size() > i) << which << ": no figure '" << name << "'";
  EXPECT_GE(it->second[i], band.low) << which << ": " << name;
  EXPECT_LE(it->second[i], band.high) << which << ": " << name;
}

TEST(Figures, EveryTruckAloneAndWithTheLoadedTrailerDrivesLikeAHeavyTruck) {
  for (int truck = 0; truck < 3; ++truck)
    for (bool trailer : {false, true}) {
      const std::string which = "truck " + std::to_string(truck) + (trailer ? " with the trailer" : " alone");
      const auto f = Figures("--truck " + std::to_string(truck) + (trailer ? " --trailer" : ""));
      ExpectIn(f, "0-50 km/h # s", 0, trailer ? Band{10, 14} : Band{6, 9}, which);
      ExpectIn(f, "braking from # km/h # m # g", 2, trailer ? Band{0.45f, 0.55f} : Band{0.5f, 0.65f}, which);
      if (!trailer) ExpectIn(f, "braking from # km/h # m # g", 1, {15, 20}, which);
      if (trailer) {
        ExpectIn(f, "turning circle outer # m inner # m", 0, {9.5f, 12.5f}, which);
        ExpectIn(f, "turning circle outer # m inner # m", 1, {5.3f, 12.5f}, which);
      } else {
        ExpectIn(f, "kerb radius # m", 0, {6.5f, 8.5f}, which);
      }
      ExpectIn(f, "reverse release from # km/h # m", 1, {0, trailer ? 8.0f : 10.0f}, which);
      std::vector<std::string> parked = {"flat", "8% slope"};
      if (trailer) parked.insert(parked.end(), {"uncoupled flat", "uncoupled 8% slope"});
      for (const std::string& where : parked) {
        const std::string key = "parked # s " + where + " # km/h # cm";
        ExpectIn(f, key, 1, {0, 0}, which);   // km/h shown
        ExpectIn(f, key, 2, {0, 0.99f}, which);  // cm moved
      }
      // Into the next lane at 80 km/h and settled there: no overshoot, the trailer swings little.
      const std::string lane = "lane change at # km/h overshoot # m swing # deg left # deg";
      ExpectIn(f, lane, 1, {-0.3f, 0.3f}, which);
      ExpectIn(f, lane, 2, {0, 5}, which);
      ExpectIn(f, lane, 3, {0, 0.5f}, which);
      ExpectIn(f, "top speed # km/h", 0, {85, 90}, which);
    }
}

}  // namespace
}  // namespace truck
