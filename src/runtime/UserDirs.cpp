/*
 * Looks up per-user base directories in the environment afresh on each call, without creating them
 * or checking that they exist.
 */
#include "runtime/UserDirs.h"

#include <cstdlib>

namespace truck::UserDirs {
namespace {
std::optional<std::filesystem::path> Absolute(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path p(value);
  // A relative path would change meaning with the working directory.
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::optional<std::filesystem::path> Base(const char* variable, const char* belowHome) {
  if (auto p = Absolute(variable)) return p;
  // With XDG_DATA_HOME=data and HOME=/home/u, the relative value is dropped and DataHome gives
  // /home/u/.local/share.
  if (auto home = Absolute("HOME")) return *home / belowHome;
  return std::nullopt;
}
}  // namespace

std::optional<std::filesystem::path> ConfigHome() { return Base("XDG_CONFIG_HOME", ".config"); }
std::optional<std::filesystem::path> DataHome() { return Base("XDG_DATA_HOME", ".local/share"); }
std::optional<std::filesystem::path> StateHome() { return Base("XDG_STATE_HOME", ".local/state"); }

}  // namespace truck::UserDirs
