#pragma once
// The user data directory: stored progress, analytics and attribution logs.
// Chosen, highest first, by `--data-dir DIR`, the environment variable TRUCK_DATA_DIR,
// $XDG_DATA_HOME/truckgame, and ~/.local/share/truckgame.
#include <filesystem>

namespace truck::DataDir {

std::filesystem::path Get();
void Set(const std::filesystem::path& dir);  // from the command line or a test
// Creates the directory when missing; returns false (with an error log) when it cannot.
bool Ensure();

}  // namespace truck::DataDir
