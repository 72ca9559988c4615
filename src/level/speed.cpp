#include "level/speed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/GameObject.h"

namespace truck {

namespace {
constexpr float kKmhPerMs = 3.6f;
constexpr std::string_view kUnit = " KM/H";  // with its leading space
}  // namespace

void speed::Format(float kmh, std::string& out) {
  // nearbyint rounds in the current mode: to nearest, ties to even.
  const long long whole = std::llrint(std::nearbyint(kmh));
  char buf[32];
  buf[0] = ' ';
  char* end = std::to_chars(buf + 1, buf + sizeof buf - kUnit.size(), whole).ptr;
  end = std::copy(kUnit.begin(), kUnit.end(), end);
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  // Only a changed text is written, so a steady speed touches nothing.
  if (out != text) out.assign(text);
}

void speed::Update() {
  if (!speedText) return;
  for (const auto& body : carRigidbodies) {
    Rigidbody* b = body.get();
    if (!b || !b->gameObject().activeSelf()) continue;
    Format(b->velocity().Length() * kKmhPerMs, speedText->text);
    return;
  }
}

TRUCK_REGISTER_COMPONENT(speed, [](auto& c) {
  c.Field("carRigidbodies", &speed::carRigidbodies);
  c.Field("speedText", &speed::speedText);
});

}  // namespace truck
