/*
 * Works out the user data directory afresh on each call to Get, from the chosen path or the
 * environment, and creates it on request.
 */
#include "runtime/DataDir.h"

#include <cstdlib>
#include <optional>

#include "platform/Log.h"

namespace truck::DataDir {
namespace {
std::optional<std::filesystem::path>& Chosen() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}
}  // namespace

std::filesystem::path Get() {
  if (Chosen()) return *Chosen();
  // An empty variable counts as unset, here and below.
  if (const char* env = std::getenv("TRUCK_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "truckgame";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "truckgame";
  // Without HOME the data lands under the current working directory.
  return std::filesystem::current_path() / "truckgame-data";
}

void Set(const std::filesystem::path& dir) { Chosen() = dir; }

bool Ensure() {
  std::error_code ec;
  // A directory that already exists is no error.
  std::filesystem::create_directories(Get(), ec);
  if (ec) {
    Log::Error("cannot create the data directory " + Get().string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace truck::DataDir
