#pragma once
// The command line of truckgame.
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
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a usage error
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace truck
