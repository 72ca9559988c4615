#pragma once
// Where the game's content is when no `--content DIR` says otherwise.
#include <filesystem>

namespace truck {

// Beside an installed binary: DATADIR/truckgame/content of the layout the build was configured
// with, found from the binary's own place (a moved prefix still works). A binary in a build tree
// reads the checkout's content through the `content` link the build makes next to it. When
// neither holds content, the installed place (so that errors name where it was looked for).
std::filesystem::path DefaultContentDir();

}  // namespace truck
