/*
 * Turns accumulated frame time into a lit or dark phase and switches the children only when that
 * phase changes.
 */
#include "level/Blinker.h"

#include <cmath>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace truck {

void Blinker::Update() {
  elapsed_ += Time::deltaTime();
  // At the defaults, 0.9 s leaves 0.1, below 0.4: lit. A period of zero or less stays lit.
  const bool lit = period <= 0 || std::fmod(elapsed_, period) < onShare * period;
  if (lit == lit_) return;
  lit_ = lit;
  for (const auto& piece : gameObject().children()) piece->SetActive(lit);
  if (lit)
    if (auto* tick = gameObject().GetComponent<AudioSource>()) tick->Play();
}

TRUCK_REGISTER_COMPONENT(Blinker, [](auto& c) {
  c.Field("period", &Blinker::period);
  c.Field("onShare", &Blinker::onShare);
});

}  // namespace truck
