#pragma once
// Hands a web address to the system's browser.
#include <string>

namespace truck::render {

// True for the addresses the browser is given: plain http and https ones without control
// characters or spaces. Anything else (a file path, a custom scheme) is refused.
bool IsWebAddress(const std::string& url);
// Opens `url` in the system's browser when it is a web address; logs a warning otherwise or
// when the system cannot open it.
void OpenInBrowser(const std::string& url);

}  // namespace truck::render
