/*
 * Decides through one process-wide flag whether a missing asset raises an error or only logs a
 * warning.
 */
#include "runtime/AssetCheck.h"

#include <filesystem>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "runtime/AudioSystem.h"

namespace truck::AssetCheck {
namespace {
bool g_strict = false;
}

void SetStrict(bool on) { g_strict = on; }
bool Strict() { return g_strict; }

void Missing(const std::string& what, const std::string& effect) {
  if (g_strict) throw FieldError(what);
  Log::Warning(what + "; " + effect);
}

bool TextureFileExists(const std::string& name) {
  // Separators and ".." are refused to keep the lookup inside the textures folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return false;
  // With an error code, a filesystem failure returns false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(ContentDirectory() + "/textures/" + name + ".png", ec);
}

}  // namespace truck::AssetCheck
