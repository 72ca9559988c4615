/*
 * Resolves the user data directory afresh on each call, so a later Set or a changed environment
 * takes effect at once.
 */
#include "runtime/DataDir.h"

#include <cstdlib>
#include <optional>

#include "platform/Log.h"
#include "runtime/UserDirs.h"

namespace truck::DataDir {
namespace {
std::optional<std::filesystem::path>& Chosen() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}
}  // namespace

std::filesystem::path Get() {
  // A path given to Set wins even when it is empty: Get then returns empty and Known is false,
  // with no fallback to the environment.
  if (Chosen()) return *Chosen();
  if (const char* env = std::getenv("TRUCK_DATA_DIR"); env && *env) return env;
  if (auto base = UserDirs::DataHome()) return *base / "truckgame";
  return {};
}

bool Known() { return !Get().empty(); }

void Set(const std::filesystem::path& dir) { Chosen() = dir; }

bool Ensure() {
  if (!Known()) {
    Log::Error(kUnknownMessage);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(Get(), ec);
  // Judged by ec, since create_directories also returns false for a directory that already exists.
  if (ec) {
    Log::Error("cannot create the data directory " + Get().string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace truck::DataDir
