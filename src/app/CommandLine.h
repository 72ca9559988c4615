#pragma once
// The command line of truckgame. Subsystems add their own flags and sub-commands through the
// registries below, in their own source files, so that this file stays small.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace truck {

struct Options {
  enum class Command { Run, Help, Version };
  Command command = Command::Run;
  bool headless = false;
  std::optional<std::string> scene;  // default: build position 0
  std::optional<double> seconds;
  std::optional<long long> frames;
  double frameStep = 1.0 / 60.0;
  LogLevel logLevel = LogLevel::Info;
  // Values of the flags given, by flag name ("--data-dir" -> "/tmp/d"), the run options above
  // among them; a flag without a value maps to "1". Repeatable flags keep every value in order.
  std::map<std::string, std::vector<std::string>> flags;

  bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
  std::optional<std::string> Value(const std::string& flag) const {
    auto it = flags.find(flag);
    if (it == flags.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
  }
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a usage error
};

// Every flag takes `--flag VALUE` and `--flag=VALUE`; a flag given twice is a usage error
// unless it is repeatable.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

struct FlagSpec {
  std::string name;       // "--data-dir"
  std::string valueName;  // "DIR"; empty for a flag without a value
  std::string help;
  bool repeatable = false;
  bool forPlayers = false;  // listed first in --help; the rest are for tests and tools
};
// Registers a flag; call from a static initialiser.
bool RegisterFlag(FlagSpec spec);
const FlagSpec* FindFlag(const std::string& name);
// Checks each value of flag `name` while parsing; a non-empty result is the usage error (exit 2).
using FlagCheck = std::function<std::string(const std::string& value)>;
bool RegisterFlagCheck(std::string name, FlagCheck check);

// A sub-command: `truckgame NAME ARGS...`; returns the exit code (2 for a usage error).
struct SubcommandSpec {
  std::string name;
  std::string usage;  // one line
  std::function<int(const std::vector<std::string>& args)> run;
};
bool RegisterSubcommand(SubcommandSpec spec);
const SubcommandSpec* FindSubcommand(const std::string& name);

}  // namespace truck
