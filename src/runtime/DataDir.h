#pragma once
// The user data directory: stored progress, analytics and attribution logs.
// Chosen, highest first, by `--data-dir DIR`, the environment variable TRUCK_DATA_DIR,
// $XDG_DATA_HOME/truckgame, and ~/.local/share/truckgame. Without HOME (and no absolute
// XDG_DATA_HOME) there is no default: the game does not guess one.
#include <filesystem>

namespace truck::DataDir {

inline constexpr const char* kUnknownMessage =
    "HOME is not set, so there is no place for the stored progress; give --data-dir DIR";

// Empty when there is no directory (see Known).
std::filesystem::path Get();
bool Known();
void Set(const std::filesystem::path& dir);  // from the command line or a test
// Creates the directory when missing; returns false (with an error log) when it cannot.
bool Ensure();

}  // namespace truck::DataDir
