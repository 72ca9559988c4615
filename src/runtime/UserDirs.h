#pragma once
// The XDG base directories. A variable that is unset, empty or not an absolute path is ignored,
// as the XDG rules say, for HOME's default below it; without HOME there is none.
#include <filesystem>
#include <optional>

namespace truck::UserDirs {

// $XDG_CONFIG_HOME or ~/.config
std::optional<std::filesystem::path> ConfigHome();
// $XDG_DATA_HOME or ~/.local/share
std::optional<std::filesystem::path> DataHome();
// $XDG_STATE_HOME or ~/.local/state
std::optional<std::filesystem::path> StateHome();

}  // namespace truck::UserDirs
