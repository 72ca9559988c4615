// Which menu addresses the window hands to the system's browser.
#include <gtest/gtest.h>

#include "render/Browser.h"

namespace truck::render {
namespace {

// The whole string has to qualify, not just its start: a space or line break after a good https
// prefix refuses the address, and so does a dash in front of it, which a program could read as an
// option.
TEST(Browser, OnlyPlainWebAddressesReachTheBrowser) {
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://store.example.org/apps/heavy-truck", true},
      {"http://example.org/privacy?lang=en", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"", false},
      {"-https://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace truck::render
