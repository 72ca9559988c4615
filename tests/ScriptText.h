#pragma once
// Runs a script given as text to its end, collecting what it prints.
#include <string>
#include <vector>

#include "runtime/Script.h"

namespace truck::testing {

// Returns the runner's error (empty on success).
inline std::string RunScriptText(Runtime& runtime, const std::string& text, const std::string& file,
                                 std::vector<std::string>& printed) {
  ScriptRunner runner(runtime, ParseScript(text, file));
  runner.print = [&printed](const std::string& line) { printed.push_back(line); };
  runner.Run();
  return runner.error();
}

}  // namespace truck::testing
