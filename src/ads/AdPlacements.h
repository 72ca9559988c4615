#pragma once
// What each advert placement asked for and got, for the campaign report and tools.
//
// A placement is named by the switch its caller asked just before showing: every switch query
// that answers yes is remembered for the rest of that frame, and the next show takes it (by its
// remote-config key, "interstitial_pause_level_3"). A show with no switch asked on its frame (a
// delayed show, or one the game makes without a switch) takes the label its caller gave, or
// the format's fallback name. The switches that turn a whole format on or off name no placement.
//
// requested: shows asked for; filled: an advert was there to show (for a banner, loaded then or
// later); shown: paid impressions; revenue: their value.
#include <map>
#include <string>

namespace truck {

class AdPlacements {
 public:
  struct Count {
    int requested = 0, filled = 0, shown = 0;
    long long revenueMicros = 0;
  };

  // From the switch queries (the query's name, a string literal).
  static void Answered(const char* query, bool yes);
  // Names the next show of this frame, for a show that asks no switch on its frame.
  static void Label(std::string name);
  // The placement named this frame, or empty: for a caller that shows later.
  static std::string Pending();
  // The placement of a show starting now; `fallback` when none was named this frame.
  static std::string Take(const std::string& fallback);

  static void Requested(const std::string& placement);
  static void Filled(const std::string& placement);
  static void Paid(const std::string& placement, long long micros);

  static std::map<std::string, Count> Counts();
  static void Reset();
};

}  // namespace truck
