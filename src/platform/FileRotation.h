#pragma once
// Keeps the last few generations of a file: NAME becomes NAME.1, NAME.1 becomes NAME.2 and so on;
// the oldest beyond `keep` (NAME counted) is deleted. Missing generations are skipped.
#include <filesystem>

namespace truck {

void RotateFile(const std::filesystem::path& file, int keep);

}  // namespace truck
