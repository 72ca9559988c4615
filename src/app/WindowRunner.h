#pragma once
#include "app/CommandLine.h"

namespace truck {
// Runs the game in an SDL2 window on the real clock. Returns the process exit code.
int RunWindowed(const Options& options);
}  // namespace truck
