/*
 * Keeps one process-wide tally that ties a switch query to the advert show that follows it in the
 * same frame, and counts results per placement. Answered and Label write the pending name with its
 * frame number, Take consumes both, and Requested, Filled and Paid then use the returned name as
 * their key. No lock guards the tally, so calls must come from one thread.
 */
#include "ads/AdPlacements.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "ads/AdsRemoteCheck.h"
#include "platform/Time.h"

namespace truck {
namespace {

// The switches that turn all adverts or a whole format on; the placement is asked after them.
constexpr const char* kFormatQueries[] = {"CanShowAds", "CanShowInterstitial", "CanShowRewardedVideo"};

struct Tally {
  std::string pending;  // the placement named on `pendingFrame`
  std::int64_t pendingFrame = -1;
  std::map<std::string, AdPlacements::Count> counts;
};

Tally& State() {
  static Tally t;
  return t;
}

// Falls back to the query's own name when no switch lists it, so an unlisted query still names a
// placement.
std::string KeyOf(const char* query) {
  int n = 0;
  const AdsRemoteCheck::SwitchInfo* s = AdsRemoteCheck::Switches(n);
  for (int i = 0; i < n; ++i)
    if (s[i].query && std::strcmp(s[i].query, query) == 0) return s[i].key;
  return query;
}

}  // namespace

void AdPlacements::Answered(const char* query, bool yes) {
  if (!yes) return;
  for (const char* format : kFormatQueries)
    if (std::strcmp(format, query) == 0) return;
  Label(KeyOf(query));
}

void AdPlacements::Label(std::string name) {
  Tally& t = State();
  t.pending = std::move(name);
  t.pendingFrame = Time::frameCount();
}

std::string AdPlacements::Pending() {
  const Tally& t = State();
  return t.pendingFrame == Time::frameCount() ? t.pending : std::string();
}

// The pending name is cleared even when it is stale, so one label serves at most one show; a
// second Take on the same frame gets the fallback.
std::string AdPlacements::Take(const std::string& fallback) {
  Tally& t = State();
  const bool named = t.pendingFrame == Time::frameCount() && !t.pending.empty();
  std::string placement = named ? std::move(t.pending) : fallback;
  t.pending.clear();
  t.pendingFrame = -1;
  return placement;
}

void AdPlacements::Requested(const std::string& placement) { ++State().counts[placement].requested; }
void AdPlacements::Filled(const std::string& placement) { ++State().counts[placement].filled; }

void AdPlacements::Paid(const std::string& placement, long long micros) {
  Count& c = State().counts[placement];
  ++c.shown;
  c.revenueMicros += micros;
}

std::map<std::string, AdPlacements::Count> AdPlacements::Counts() { return State().counts; }

void AdPlacements::Reset() { State() = Tally{}; }

}  // namespace truck
