/*
 * Turns a fault spec and a seed into script command lines spread over clock time. The constructor
 * sorts the spec into at most one run-wide remote-config fault and a pool of momentary kinds; Due
 * then draws moments, kinds and outage lengths from one generator. The same seed, spec and
 * sequence of Due times therefore give the same faults, while an added or reordered draw shifts
 * those after it.
 */
#include "app/CampaignFaults.h"

#include <sstream>

namespace truck {
namespace {
const char* const kFormats[] = {"banner", "interstitial", "rewarded", "rewarded_interstitial",
                                "app_open"};

// Empty pieces are dropped, so "," yields an empty list, which Check rejects. Spaces are kept:
// "no-fill, pause" fails on " pause".
std::vector<std::string> Split(const std::string& spec) {
  std::vector<std::string> out;
  std::stringstream in(spec);
  for (std::string k; std::getline(in, k, ',');)
    if (!k.empty()) out.push_back(k);
  return out;
}
bool RunWide(const std::string& k) { return k == "config-fail" || k == "throttle" || k == "pending"; }
}  // namespace

const std::vector<std::string>& CampaignFaults::Kinds() {
  static const std::vector<std::string> kinds = {"no-fill",  "load-fail", "show-fail",
                                                 "config-fail", "throttle", "pending",
                                                 "network", "focus",     "pause"};
  return kinds;
}

std::string CampaignFaults::Check(const std::string& spec) {
  if (spec == "all") return {};
  const auto parts = Split(spec);
  if (parts.empty()) return "--faults needs a list of kinds or \"all\"";
  for (const std::string& k : parts) {
    bool known = false;
    for (const std::string& name : Kinds()) known = known || name == k;
    if (!known) {
      std::string list;
      for (const std::string& name : Kinds()) list += (list.empty() ? "" : ", ") + name;
      return "--faults: unknown fault '" + k + "' (" + list + " or all)";
    }
  }
  return {};
}

CampaignFaults::CampaignFaults(const std::string& spec, std::uint64_t seed) : rng_(seed) {
  std::vector<std::string> parts = spec == "all" ? Kinds() : Split(spec);
  // "all" takes one of the run-wide remote-config faults, chosen by the seed.
  if (spec == "all") {
    const char* const wide[] = {"config-fail", "throttle", "pending"};
    // Set before the loop, so the loop passes over all three run-wide kinds. Seed 7 gives 7 % 3 =
    // 1, "throttle".
    remoteConfig_ = wide[seed % 3];
  }
  for (const std::string& k : parts) {
    if (!RunWide(k)) {
      // A kind listed twice is stored twice and so drawn twice as often.
      kinds_.push_back(k);
    } else if (remoteConfig_.empty()) {
      remoteConfig_ = k;
    }
  }
  // Counted before the rename below, so injected() keeps the spec's name "config-fail".
  if (!remoteConfig_.empty()) ++injected_[remoteConfig_];
  if (remoteConfig_ == "config-fail") remoteConfig_ = "fail";
}

double CampaignFaults::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(rng_() >> 11) * 0x1.0p-53);
}

std::vector<std::string> CampaignFaults::Due(double now) {
  std::vector<std::string> lines;
  if (kinds_.empty()) return lines;
  if (next_ < 0) next_ = now + Uniform(0, 2 * meanGap);
  // Comes before the early return, so an outage ends on time even when no new fault is due.
  if (!outage_.empty() && now >= outageEnds_) lines = Settle();
  if (now < next_) return lines;
  // Measured from now, not from the old next_, so a late call brings one fault rather than a
  // burst. A meanGap of 40 gives gaps of 8 to 72 s.
  next_ = now + Uniform(0.2 * meanGap, 1.8 * meanGap);
  const std::string& kind = kinds_[rng_() % kinds_.size()];
  for (auto& l : Start(kind, now)) lines.push_back(std::move(l));
  return lines;
}

std::vector<std::string> CampaignFaults::Start(const std::string& kind, double now) {
  const bool outage = kind == "network" || kind == "focus" || kind == "pause";
  if (outage && !outage_.empty()) return {};  // one outage at a time
  ++injected_[kind];
  if (kind == "no-fill") return {"ads fail-next-load"};
  if (kind == "load-fail") return {std::string("ads fail-next-load ") + kFormats[rng_() % 5]};
  if (kind == "show-fail") return {"ads fail-next-show"};
  outage_ = kind;
  outageEnds_ = now + Uniform(outageMin, outageMax);
  if (kind == "network") return {"network none"};
  if (kind == "focus") return {"focus off"};
  return {"pause on"};
}

std::vector<std::string> CampaignFaults::Settle() {
  std::string kind;
  // Emptying outage_ makes a second call return nothing and lets Start begin another outage.
  kind.swap(outage_);
  if (kind == "network") return {"network lan"};
  if (kind == "focus") return {"focus on"};
  if (kind == "pause") return {"pause off"};
  return {};
}

}  // namespace truck
