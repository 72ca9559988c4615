#pragma once
// Engine and tool settings by name (fault injection, device overrides, data paths). Values come,
// highest first, from `--set NAME=VALUE` on the command line, from the environment variable
// TRUCK_<NAME> (upper case, '.' and '-' as '_'), and from the default given at the call.
#include <optional>
#include <string>

namespace truck::Settings {

void Set(const std::string& name, const std::string& value);
void Clear(const std::string& name);
void ClearAll();  // tests
std::optional<std::string> Find(const std::string& name);
std::string GetString(const std::string& name, const std::string& fallback = {});
double GetNumber(const std::string& name, double fallback);
bool GetBool(const std::string& name, bool fallback);

}  // namespace truck::Settings
