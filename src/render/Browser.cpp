#include "render/Browser.h"

#include <SDL.h>

#include "platform/Log.h"

namespace truck::render {

bool IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme || url.size() > 2048) return false;
  for (unsigned char ch : url)
    if (ch <= ' ' || ch == 0x7f) return false;
  return true;
}

void OpenInBrowser(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("[Device] not a web address, not opened: " + url);
    return;
  }
  // SDL starts the desktop's opener directly with the address as one argument, never through
  // a shell, so the address cannot become a command.
  if (SDL_OpenURL(url.c_str()) != 0)
    Log::Warning(std::string("[Device] could not open the browser: ") + SDL_GetError());
}

}  // namespace truck::render
