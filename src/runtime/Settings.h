#pragma once
// Engine and tool settings by name (fault injection, device overrides, data paths). Values come,
// highest first, from `--set NAME=VALUE` on the command line, from the environment variable
// TRUCK_<NAME> (upper case, '.' and '-' as '_'), and from the default given at the call.
//
// A numeric setting declares its range once, beside the code that uses it; a value outside the
// range (or not a finite number) is a usage error naming the setting, found by CheckValue when
// `--set` is parsed and by CheckAll for the environment, and never reaches a conversion.
#include <optional>
#include <string>

#include "runtime/NumberInput.h"

namespace truck::Settings {

void Set(const std::string& name, const std::string& value);
void Clear(const std::string& name);
void ClearAll();  // tests
std::optional<std::string> Find(const std::string& name);
std::string GetString(const std::string& name, const std::string& fallback = {});
// A declared setting's value within its range; `fallback` when unset or refused. An undeclared
// one must still be a finite number.
double GetNumber(const std::string& name, double fallback);
bool GetBool(const std::string& name, bool fallback);

// Call from a static initialiser.
bool DeclareNumber(const std::string& name, NumberRange range);
// Empty when `value` suits setting `name` (or `name` is not a declared number), else
// "NAME: expected ...".
std::string CheckValue(const std::string& name, const std::string& value);
// The first refused value among the declared settings, as CheckValue words it; empty if none.
std::string CheckAll();

}  // namespace truck::Settings
