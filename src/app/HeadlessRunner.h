#pragma once
#include "app/CommandLine.h"

namespace truck {
// Runs the game on a virtual clock. Returns the process exit code.
int RunHeadless(const Options& options);
}  // namespace truck
