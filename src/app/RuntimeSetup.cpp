/*
 * Holds the registered steps in a map keyed by order and name, which gives the running order;
 * registering the same pair again replaces the step.
 */
#include "app/RuntimeSetup.h"

#include <map>
#include <utility>

namespace truck {
namespace {
std::map<std::pair<int, std::string>, SetupStep>& Steps() {
  // Created on first use, because other files register from static initialisers whose order is not
  // fixed.
  static std::map<std::pair<int, std::string>, SetupStep> steps;
  return steps;
}
}  // namespace

bool RegisterSetupStep(int order, std::string name, SetupStep step) {
  Steps()[{order, std::move(name)}] = std::move(step);
  return true;
}

std::string RunSetupSteps(Runtime& runtime, const Options& options) {
  for (auto& [key, step] : Steps()) {
    std::string error = step(runtime, options);
    if (!error.empty()) return key.second + ": " + error;
  }
  return {};
}

}  // namespace truck
