#pragma once
// The log a player can attach to a bug report: `--log-file FILE`, or in windowed runs
// $XDG_STATE_HOME/truckgame/truckgame.log with the two runs before it kept as .1 and .2.
#include <string>

#include "app/CommandLine.h"

namespace truck {

// Returns an error for a --log-file that cannot be written; the default file is best effort
// (a warning, and the run goes on).
std::string OpenRunLog(const Options& options);

}  // namespace truck
