/*
 * Start resets the value and launches a sequence that writes it, waits and decrements, until it
 * drops below zero.
 */
#include "level/Countdown.h"

#include <string>

namespace truck {

void Countdown::Start() {
  currentValue = startValue;
  StartSequence(Count());
}

// Ends one interval after showing 0; a negative start shows nothing.
Sequence Countdown::Count() {
  while (currentValue >= 0) {
    const std::string value = std::to_string(currentValue);
    if (uiText) uiText->SetText(value);
    if (UItext2) UItext2->SetText(value);
    // The wait follows the write, so 0 stays up for a full interval too: from 10 at 1 s, eleven
    // values take about 11 s and currentValue ends at -1.
    co_await Wait(interval);
    --currentValue;
  }
}

TRUCK_REGISTER_COMPONENT(Countdown, [](auto& c) {
  c.Field("startValue", &Countdown::startValue);
  c.Field("interval", &Countdown::interval);
  c.Field("uiText", &Countdown::uiText);
  c.Field("UItext2", &Countdown::UItext2);
  c.Field("currentValue", &Countdown::currentValue);
});

}  // namespace truck
