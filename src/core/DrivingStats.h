#pragma once
// The player's driving statistics in the store (keys in core/ProgressKeys.h): distance driven,
// deliveries made, time played and each level's best time. The play scenes add to them
// (level/DrivingStatsRecorder.h); the profile panel and the campaign report read them.
#include <string>
#include <string_view>

namespace truck::DrivingStats {

struct Totals {
  int metres = 0;
  int deliveries = 0;
  int seconds = 0;
};

// The stored totals; a negative stored value (a damaged store) reads as 0 with a warning.
Totals Read();
// Adds driving to the totals; the whole metres and seconds are kept, fractions are dropped by
// the caller's keeping them for the next call.
void Add(int metres, int seconds);
// A delivery of the level whose best-time key is `bestTimeKey`, `seconds` after its load.
void RecordDelivery(const std::string& bestTimeKey, double seconds);
// The level's best time in ms, or -1 when it has none.
int BestTimeMs(const std::string& bestTimeKey);

// "12.3 km, 4 deliveries, 1:02:03 played".
std::string Describe(const Totals& t);
// "m:ss.s" for a best time in ms.
std::string FormatTime(int ms);

}  // namespace truck::DrivingStats
