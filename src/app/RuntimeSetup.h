#pragma once
// Steps that prepare a fresh runtime before its first scene loads (install engine systems,
// register scenes, apply command-line settings). Each subsystem registers its own step from a
// static initialiser; steps run in ascending order, then by name.
#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace truck {

class Runtime;

// Returns an error message, or an empty string on success.
using SetupStep = std::function<std::string(Runtime&, const Options&)>;

// Orders in use: 100 settings and data directories, 200 engine systems, 500 scenes, 900 last.
bool RegisterSetupStep(int order, std::string name, SetupStep step);
// Runs every step; the first error stops it and is returned.
std::string RunSetupSteps(Runtime& runtime, const Options& options);

}  // namespace truck
