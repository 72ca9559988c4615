#include "runtime/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace truck::Settings {
namespace {
std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}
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
  if (const char* env = std::getenv(EnvName(name).c_str())) return std::string(env);
  return std::nullopt;
}

std::string GetString(const std::string& name, const std::string& fallback) {
  return Find(name).value_or(fallback);
}

double GetNumber(const std::string& name, double fallback) {
  auto v = Find(name);
  if (!v) return fallback;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  return end && *end == '\0' && !v->empty() ? d : fallback;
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

}  // namespace truck::Settings
