/*
 * Keeps one process-wide pointer state and turns press, move and release calls into events for
 * subscribers. Each call stores its data before raising, so a handler that asks for the position
 * or the pressed state gets the new values.
 */
#include "platform/Pointer.h"

namespace truck::Pointer {

namespace {
struct State {
  Signal<const Event&> events;
  Vec2 position;
  Vec2 screen{1280, 720};
  bool pressed = false;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

Signal<const Event&>& Events() { return S().events; }
Vec2 Position() { return S().position; }
bool Pressed() { return S().pressed; }
int TouchCount() { return 0; }
bool TouchSupported() { return false; }
Vec2 ScreenSize() { return S().screen; }

void SetScreenSize(Vec2 pixels) { S().screen = pixels; }

void Press(Vec2 position) {
  S().position = position;
  S().pressed = true;
  S().events.Raise({EventKind::Press, position});
}

void Move(Vec2 position) {
  S().position = position;
  // A move while nothing is pressed updates the position but raises no event.
  if (S().pressed) S().events.Raise({EventKind::Drag, position});
}

void Release(Vec2 position) {
  S().position = position;
  S().pressed = false;
  S().events.Raise({EventKind::Release, position});
}

}  // namespace truck::Pointer
