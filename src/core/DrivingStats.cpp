/*
 * Keeps running totals and best times in the preferences store, and formats them as text.
 * Additions go through one saturating helper, which reads the old value with negatives taken as 0.
 * Nothing here calls Save, so writing the store out is left to other code.
 */
#include "core/DrivingStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck::DrivingStats {
namespace {

int ReadCount(std::string_view key) {
  const int v = PrefsStore::GetInt(key, 0);
  if (v >= 0) return v;
  Log::Warning("[Stats] stored " + std::string(key) + " = " + std::to_string(v) + " is negative; reading 0");
  return 0;
}

// Totals saturate rather than wrap.
void AddTo(std::string_view key, int amount) {
  if (amount <= 0) return;
  const int now = ReadCount(key);
  // Comparing against INT_MAX - amount avoids overflowing in the test itself; with amount 10, a
  // total above INT_MAX - 10 becomes INT_MAX.
  PrefsStore::SetInt(key, now > INT_MAX - amount ? INT_MAX : now + amount);
}

}  // namespace

Totals Read() {
  return {ReadCount(keys::StatsDistance), ReadCount(keys::StatsDeliveries), ReadCount(keys::StatsTimePlayed)};
}

void Add(int metres, int seconds) {
  AddTo(keys::StatsDistance, metres);
  AddTo(keys::StatsTimePlayed, seconds);
}

void RecordDelivery(const std::string& bestTimeKey, double seconds) {
  AddTo(keys::StatsDeliveries, 1);
  // Written as a negation so that NaN is rejected along with negative times; the delivery above
  // still counts.
  if (!(seconds >= 0)) return;
  // Rounded to whole milliseconds and capped before narrowing: 83.4567 s becomes 83457.
  const int ms = static_cast<int>(std::min(std::llround(seconds * 1000), static_cast<long long>(INT_MAX)));
  const int best = BestTimeMs(bestTimeKey);
  // A negative best means no time yet, so the first one is stored; an equal time writes nothing.
  if (best < 0 || ms < best) PrefsStore::SetInt(bestTimeKey, ms);
}

int BestTimeMs(const std::string& bestTimeKey) {
  if (!PrefsStore::HasKey(bestTimeKey)) return -1;
  const int v = PrefsStore::GetInt(bestTimeKey, -1);
  return v >= 0 ? v : -1;
}

std::string Describe(const Totals& t) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1f km, %d deliveries, %d:%02d:%02d played", t.metres / 1000.0, t.deliveries,
                t.seconds / 3600, t.seconds / 60 % 60, t.seconds % 60);
  return buf;
}

std::string FormatTime(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%04.1f", ms / 60000, (ms % 60000) / 1000.0);
  return buf;
}

}  // namespace truck::DrivingStats
