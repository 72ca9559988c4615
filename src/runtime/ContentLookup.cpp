/*
 * Picks the content directory by the executable's location, trying the installed layout before a
 * content folder beside the binary; scenes/build.json marks a match.
 */
#include "runtime/ContentLookup.h"

namespace truck {
namespace {
bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec);
}
}  // namespace

std::filesystem::path DefaultContentDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  const std::filesystem::path bin = exe.parent_path();
  const std::filesystem::path installed = (bin / TRUCK_DATA_FROM_BIN / "content").lexically_normal();
  if (HoldsContent(installed)) return installed;
  if (HoldsContent(bin / "content")) return bin / "content";
  // With no match the installed path is returned anyway, so callers may get a directory without
  // content.
  return installed;
}

}  // namespace truck
