// Reading content/ad_network.json into a NetworkProfile.
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "runtime/SourceFile.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck::ads {
namespace {
using nlohmann::json;

// Gives messages such as "ad network profile: screen.width: out of range". Being noreturn, it lets
// the readers below go straight on to use the checked value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("ad network profile: " + where + ": " + what);
}

// Rejects unknown keys, so a misspelt setting stops the load instead of silently leaving the
// default in place.
void OnlyKeys(const json& j, const std::string& where, std::set<std::string> allowed) {
  if (!j.is_object()) Fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
}

double Number(const json& j, const std::string& where, double lo, double hi) {
  if (!j.is_number()) Fail(where, "expected a number");
  double v = j.get<double>();
  // Both bounds are allowed values, so a rate of exactly 0 or 1 is accepted.
  if (v < lo || v > hi) Fail(where, "out of range");
  return v;
}

bool Bool(const json& j, const std::string& where) {
  if (!j.is_boolean()) Fail(where, "expected true or false");
  return j.get<bool>();
}

std::string String(const json& j, const std::string& where) {
  if (!j.is_string()) Fail(where, "expected a string");
  return j.get<std::string>();
}

void Range(const json& j, const std::string& where, double& lo, double& hi) {
  // Both ends must lie between 0 and 1e9. Equal ends are accepted and give a fixed value, as in
  // [2, 2].
  if (!j.is_array() || j.size() != 2) Fail(where, "expected [min, max]");
  lo = Number(j[0], where, 0, 1e9);
  hi = Number(j[1], where, 0, 1e9);
  if (lo > hi) Fail(where, "min is above max");
}

void ReadFormat(const json& j, const std::string& where, FormatProfile& f) {
  // Overwrites only the settings present in `j`; the others keep what `f` already held. This is
  // what lets a format build on the defaults.
  OnlyKeys(j, where,
           {"fill_rate", "latency_seconds", "ecpm", "show_failure_rate", "display_seconds",
            "watched_to_end"});
  if (j.contains("fill_rate")) f.fillRate = Number(j["fill_rate"], where + ".fill_rate", 0, 1);
  if (j.contains("latency_seconds"))
    Range(j["latency_seconds"], where + ".latency_seconds", f.latencyMin, f.latencyMax);
  if (j.contains("ecpm")) Range(j["ecpm"], where + ".ecpm", f.ecpmMin, f.ecpmMax);
  if (j.contains("show_failure_rate"))
    f.showFailureRate = Number(j["show_failure_rate"], where + ".show_failure_rate", 0, 1);
  if (j.contains("display_seconds"))
    f.displaySeconds = Number(j["display_seconds"], where + ".display_seconds", 0, 3600);
  if (j.contains("watched_to_end")) {
    const json& w = j["watched_to_end"];
    // Accepts a boolean or a probability: true becomes 1.0, false becomes 0.0, and 0.7 stays 0.7.
    f.watchedToEnd = w.is_boolean() ? (w.get<bool>() ? 1.0 : 0.0)
                                    : Number(w, where + ".watched_to_end", 0, 1);
  }
}

// Takes the existing error by value as a starting point, so a profile can change the code and keep
// the message, or the reverse.
AdsSdk::AdError ReadError(const json& j, const std::string& where, AdsSdk::AdError e) {
  OnlyKeys(j, where, {"code", "message"});
  // A fractional code is cut towards zero: 3.9 becomes 3.
  if (j.contains("code")) e.code = static_cast<int>(Number(j["code"], where + ".code", -1e9, 1e9));
  if (j.contains("message")) e.message = String(j["message"], where + ".message");
  return e;
}
}  // namespace

NetworkProfile NetworkProfile::FromJson(const std::string& text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    // parse_error, and out_of_range for numbers beyond a double (1e999).
    Fail("file", e.what());
  }
  NetworkProfile p;
  // The "comment" key is accepted but not read, which leaves room for notes in a format that has
  // no comments.
  OnlyKeys(j, "top level",
           {"seed", "currency", "screen", "init", "load_failure", "show_failure", "defaults",
            "formats", "consent", "test_units", "comment"});
  if (j.contains("seed")) {
    // Read as an integer and not through Number, because a double cannot hold every 64-bit seed. A
    // negative or fractional number fails here.
    if (!j["seed"].is_number_unsigned()) Fail("seed", "expected a whole number >= 0");
    p.seed = j["seed"].get<std::uint64_t>();
  }
  if (j.contains("currency")) p.currency = String(j["currency"], "currency");
  if (j.contains("screen")) {
    const json& s = j["screen"];
    OnlyKeys(s, "screen", {"width", "height"});
    if (s.contains("width")) p.screenWidth = static_cast<int>(Number(s["width"], "screen.width", 1, 1e5));
    if (s.contains("height"))
      p.screenHeight = static_cast<int>(Number(s["height"], "screen.height", 1, 1e5));
  }
  if (j.contains("init")) {
    const json& s = j["init"];
    OnlyKeys(s, "init", {"seconds", "fails", "adapters"});
    if (s.contains("seconds")) p.initSeconds = Number(s["seconds"], "init.seconds", 0, 3600);
    if (s.contains("fails")) p.initFails = Bool(s["fails"], "init.fails");
    if (s.contains("adapters")) {
      if (!s["adapters"].is_array()) Fail("init.adapters", "expected an array");
      // A listed array replaces the preset adapters and does not add to them; an empty array
      // leaves none.
      p.adapters.clear();
      for (const json& a : s["adapters"]) {
        OnlyKeys(a, "init.adapters[]", {"name", "ready"});
        // Looked up, not copied with value(): a copy of a deeply nested value recurses.
        static const json kMissing;
        // A missing name is replaced by a null value, so String reports it with the same message
        // as a name of the wrong type.
        auto name = a.find("name");
        p.adapters.emplace_back(String(name == a.end() ? kMissing : *name, "init.adapters[].name"),
                                a.contains("ready") ? Bool(a["ready"], "init.adapters[].ready")
                                                    : true);
      }
    }
  }
  if (j.contains("load_failure")) p.loadFailure = ReadError(j["load_failure"], "load_failure", p.loadFailure);
  if (j.contains("show_failure")) p.showFailure = ReadError(j["show_failure"], "show_failure", p.showFailure);
  FormatProfile defaults;
  if (j.contains("defaults")) ReadFormat(j["defaults"], "defaults", defaults);
  // Copies the defaults into each format before the per-format settings are applied, so this order
  // matters. With a default fill_rate of 0.5 and a banner entry that sets only ecpm, the banner
  // still fills at 0.5.
  p.formats.fill(defaults);
  if (j.contains("formats")) {
    const json& fs = j["formats"];
    if (!fs.is_object()) Fail("formats", "expected an object");
    for (auto it = fs.begin(); it != fs.end(); ++it) {
      Format f;
      if (!ParseFormat(it.key(), f)) Fail("formats", "unknown format '" + it.key() + "'");
      ReadFormat(it.value(), "formats." + it.key(), p.formats[static_cast<int>(f)]);
    }
  }
  if (j.contains("consent")) {
    const json& c = j["consent"];
    OnlyKeys(c, "consent", {"required", "form_result", "latency_seconds", "update_error"});
    if (c.contains("required")) p.consent.required = Bool(c["required"], "consent.required");
    if (c.contains("form_result")) {
      p.consent.formResult = String(c["form_result"], "consent.form_result");
      // Checked here because the consent form treats a result other than "error" and "obtained" as
      // a dismissal, so a typo would otherwise go unnoticed.
      if (p.consent.formResult != "obtained" && p.consent.formResult != "dismissed" &&
          p.consent.formResult != "error")
        Fail("consent.form_result", "expected \"obtained\", \"dismissed\" or \"error\"");
    }
    if (c.contains("latency_seconds"))
      p.consent.latency = Number(c["latency_seconds"], "consent.latency_seconds", 0, 3600);
    // An explicit null means the same as leaving the key out: the consent update succeeds.
    if (c.contains("update_error") && !c["update_error"].is_null()) {
      const json& e = c["update_error"];
      OnlyKeys(e, "consent.update_error", {"code", "message"});
      AdsSdk::Consent::FormError fe;
      if (e.contains("code")) fe.errorCode = static_cast<int>(Number(e["code"], "consent.update_error.code", -1e9, 1e9));
      if (e.contains("message")) fe.message = String(e["message"], "consent.update_error.message");
      p.consent.updateError = fe;
    }
  }
  if (j.contains("test_units")) {
    if (!j["test_units"].is_array()) Fail("test_units", "expected an array of strings");
    // These units are added to the profile's list and are later treated like the published test
    // units.
    for (const json& u : j["test_units"]) p.testUnits.push_back(String(u, "test_units[]"));
  }
  return p;
}

NetworkProfile NetworkProfile::FromFile(const std::string& path) {
  std::string text, error;
  // A read failure is thrown as the same exception type as a bad profile, so callers need one
  // handler. Only this message names the path.
  if (!ReadSourceFile(path, text, error))
    throw std::runtime_error("ad network profile: cannot read " + path + ": " + error);
  return FromJson(text);
}

}  // namespace truck::ads
