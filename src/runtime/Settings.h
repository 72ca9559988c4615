#pragma once
// Engine and tool settings by name (fault injection, device overrides, data paths). Values come,
// highest first, from `--set NAME=VALUE` on the command line, from the environment variable
// TRUCK_<NAME> (upper case, '.' and '-' as '_'), and from the default given at the call.
//
// A setting with a rule (a number's range, a list of words, a date) declares it once, beside the
// code that uses it; a value the rule refuses is a usage error naming the setting, found by
// CheckValue when `--set` is parsed and by CheckAll for the environment, and never reaches the
// code. A setting that names a file, a directory, a URL or a command says so with
// DeclareLocation, so that input from elsewhere (a recording's header) can be kept off it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Call these from a static initialiser.
bool DeclareNumber(const std::string& name, NumberRange range);
// One of `words` (as written, case and all).
bool DeclareChoice(const std::string& name, std::vector<std::string> words);
// `accepts` decides; `expected` describes an accepted value ("a local time like ...").
bool DeclareRule(const std::string& name, std::function<bool(const std::string&)> accepts,
                 std::string expected);
bool DeclareLocation(const std::string& name);
bool NamesLocation(const std::string& name);
// Empty when `value` suits setting `name` (or `name` has no declared rule), else
// "NAME: expected ...".
std::string CheckValue(const std::string& name, const std::string& value);
// The first refused value among the declared settings, as CheckValue words it; empty if none.
std::string CheckAll();

}  // namespace truck::Settings
