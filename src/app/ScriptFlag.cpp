// `--script FILE`: drives a headless run with a script of commands (docs/scripting.md).
#include "app/CommandLine.h"

namespace truck {
namespace {
const bool flag = RegisterFlag({"--script", "FILE",
                                "headless: run the commands of FILE (see docs/scripting.md)"});
}  // namespace
}  // namespace truck
