#pragma once
// The pointer as game code sees it beside the UI: where it is, whether it is pressed, and the raw
// stream of presses, drags and releases (a drag is a move while pressed). Positions are screen
// pixels with the origin at the lower-left corner. The window feeds it from the mouse; headless
// runs and tests feed it themselves.
#include "platform/Signal.h"
#include "platform/Vec2.h"

namespace truck::Pointer {

enum class EventKind { Press, Drag, Release };
struct Event {
  EventKind kind;
  Vec2 position;
};

// Subscribers hear every event on the main thread as it is fed.
Signal<const Event&>& Events();

Vec2 Position();
bool Pressed();
// Fingers down on a touch screen; always 0 with a mouse.
int TouchCount();
bool TouchSupported();
// The size of the screen the positions refer to, pixels.
Vec2 ScreenSize();

// --- feeding ---
void SetScreenSize(Vec2 pixels);
void Press(Vec2 position);
void Move(Vec2 position);
void Release(Vec2 position);

}  // namespace truck::Pointer
