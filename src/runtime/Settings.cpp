/*
 * Keeps settings as text and converts them at each read, so a value passed to Set shows at the
 * next Get call. Two process-wide maps hold the state: overrides by name and declared numeric
 * ranges by name. The getters and CheckAll take their text from Find, while CheckValue judges text
 * handed to it.
 */
#include "runtime/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>

namespace truck::Settings {
namespace {
std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}
// Built on first use, so a static initialiser in another source file can declare a range whatever
// the initialisation order.
std::map<std::string, NumberRange>& Declared() {
  static std::map<std::string, NumberRange> declared;
  return declared;
}
// "prefs.busy_timeout_ms" becomes TRUCK_PREFS_BUSY_TIMEOUT_MS.
std::string EnvName(const std::string& name) {
  std::string env = "TRUCK_";
  for (char c : name) env += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(c));
  return env;
}
}  // namespace

void Set(const std::string& name, const std::string& value) { Values()[name] = value; }
void Clear(const std::string& name) { Values().erase(name); }
void ClearAll() { Values().clear(); }

std::optional<std::string> Find(const std::string& name) {
  if (auto it = Values().find(name); it != Values().end()) return it->second;
  // A variable set to an empty string still counts as found.
  if (const char* env = std::getenv(EnvName(name).c_str())) return std::string(env);
  return std::nullopt;
}

std::string GetString(const std::string& name, const std::string& fallback) {
  return Find(name).value_or(fallback);
}

double GetNumber(const std::string& name, double fallback) {
  auto v = Find(name);
  if (!v) return fallback;
  auto it = Declared().find(name);
  // The lower bound is -max() because min() is the smallest positive normal double.
  const NumberRange any{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  std::string why;
  return ParseNumber(*v, it == Declared().end() ? any : it->second, why).value_or(fallback);
}

bool GetBool(const std::string& name, bool fallback) {
  auto v = Find(name);
  if (!v) return fallback;
  std::string s = *v;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return fallback;
}

bool DeclareNumber(const std::string& name, NumberRange range) {
  Declared()[name] = range;
  // The result lets a namespace-scope constant run the declaration.
  return true;
}

std::string CheckValue(const std::string& name, const std::string& value) {
  auto it = Declared().find(name);
  if (it == Declared().end()) return {};
  std::string why;
  if (ParseNumber(value, it->second, why)) return {};
  return name + ": " + why;
}

std::string CheckAll() {
  // The map is sorted, so the first error is the first by name.
  for (const auto& [name, range] : Declared())
    if (auto v = Find(name))
      if (std::string error = CheckValue(name, *v); !error.empty()) return error;
  return {};
}

}  // namespace truck::Settings
