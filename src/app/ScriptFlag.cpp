// `--script FILE`: drives a headless run with a script of commands (docs/scripting.md).
#include "app/CommandLine.h"

namespace truck {
namespace {
const bool flag = RegisterFlag({"--script", "FILE",
                                "run the commands of FILE, headless or windowed (see docs/scripting.md)"});
}  // namespace
}  // namespace truck
