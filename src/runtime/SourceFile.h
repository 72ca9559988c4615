#pragma once
// Files named from outside (scenes, scripts, remote-config templates, advert profiles) are read
// through here: only regular files, and none larger than kMaxSourceFileBytes, so that a device,
// a pipe or a directory given by mistake is refused instead of read for ever or run as empty.
#include <cstddef>
#include <filesystem>
#include <string>

namespace truck {

// 4 MiB: our largest scene is under 40 KB and a full remote-config template under 20 KB.
constexpr std::size_t kMaxSourceFileBytes = 4u << 20;

// The whole of `file` in `text`; false with `error` ("is a directory, not a file", "larger
// than 4096 KiB", ...), which the caller puts after the file's name.
bool ReadSourceFile(const std::filesystem::path& file, std::string& text, std::string& error,
                    std::size_t maxBytes = kMaxSourceFileBytes);

}  // namespace truck
