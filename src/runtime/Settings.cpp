/*
 * Keeps three tables that live as long as the process: values set by name, the rule declared for a
 * name, and the names that are locations. Find is the one lookup the getters and CheckAll share,
 * so a set value hides the environment for all of them. Declarations only fill the tables; a rule
 * takes effect when CheckValue or CheckAll runs, or when GetNumber applies its range.
 */
#include "runtime/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace truck::Settings {
namespace {
// Built on first use, as are the two tables below, so a static initialiser in another source file
// can call in before this file's own statics would exist.
std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}
// Without a range, `accepts` must be callable, because CheckValue then calls it unconditionally.
struct Rule {
  std::optional<NumberRange> range;                  // a number
  std::function<bool(const std::string&)> accepts;  // else this decides
  std::string expected;
};
std::map<std::string, Rule>& Declared() {
  static std::map<std::string, Rule> declared;
  return declared;
}
std::set<std::string>& Locations() {
  static std::set<std::string> names;
  return names;
}
// For example "a.b-c" becomes TRUCK_A_B_C; names differing only in case or in '.' against '-'
// share one variable.
std::string EnvName(const std::string& name) {
  std::string env = "TRUCK_";
  for (char c : name) env += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(c));
  return env;
}
}  // namespace

void Set(const std::string& name, const std::string& value) { Values()[name] = value; }
void Clear(const std::string& name) { Values().erase(name); }
void ClearAll() { Values().clear(); }

// An empty value still counts as set, so it hides the environment and the fallback.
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
  auto it = Declared().find(name);
  const NumberRange any{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  // A name declared by words or by a predicate has no range and is parsed here like an undeclared
  // one.
  const bool ranged = it != Declared().end() && it->second.range;
  std::string why;
  return ParseNumber(*v, ranged ? *it->second.range : any, why).value_or(fallback);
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
  Declared()[name] = {range, {}, {}};
  return true;
}

bool DeclareChoice(const std::string& name, std::vector<std::string> words) {
  std::string expected;
  // Words a, b, c give "a, b or c"; testing i == 0 first keeps a single word free of " or ".
  for (std::size_t i = 0; i < words.size(); ++i)
    expected += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return DeclareRule(
      name, [words](const std::string& v) { return std::find(words.begin(), words.end(), v) != words.end(); },
      expected);
}

bool DeclareRule(const std::string& name, std::function<bool(const std::string&)> accepts, std::string expected) {
  Declared()[name] = {std::nullopt, std::move(accepts), std::move(expected)};
  return true;
}

bool DeclareLocation(const std::string& name) {
  Locations().insert(name);
  return true;
}
bool NamesLocation(const std::string& name) { return Locations().count(name) > 0; }

std::string CheckValue(const std::string& name, const std::string& value) {
  auto it = Declared().find(name);
  if (it == Declared().end()) return {};
  const Rule& rule = it->second;
  std::string why;
  // ParseNumber supplies `why` for a ranged rule; otherwise the next line builds it.
  if (rule.range ? ParseNumber(value, *rule.range, why).has_value() : rule.accepts(value)) return {};
  if (!rule.range) why = "expected " + rule.expected + ", got '" + value + "'";
  return name + ": " + why;
}

std::string CheckAll() {
  // The map is sorted, so the refusal reported is the first by name; unset settings pass.
  for (const auto& [name, rule] : Declared())
    if (auto v = Find(name))
      if (std::string error = CheckValue(name, *v); !error.empty()) return error;
  return {};
}

}  // namespace truck::Settings
