/*
 * Shifts a file's numbered generations up by one, leaving its own name free.
 */
#include "platform/FileRotation.h"

namespace truck {

void RotateFile(const std::filesystem::path& file, int keep) {
  std::error_code ec;
  auto generation = [&](int n) {
    return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
  };
  std::filesystem::remove(generation(keep - 1), ec);
  // Oldest first: with keep 3, .1 becomes .2 before NAME becomes .1.
  for (int n = keep - 2; n >= 0; --n)
    if (std::filesystem::exists(generation(n), ec)) std::filesystem::rename(generation(n), generation(n + 1), ec);
}

}  // namespace truck
