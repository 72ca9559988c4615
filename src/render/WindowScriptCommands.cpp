// Script commands that only a windowed run can carry out: keys pressed as a player would, going
// through the same event path as the keyboard.
#include <SDL.h>

#include "runtime/Script.h"

namespace truck::render {
namespace {

// Fills in both keycode and scancode, so a handler reading either one sees the key. SDL does not
// update its keyboard state for pushed events, so only code that handles events notices them.
void Push(SDL_Keycode key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = key;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&ev);
}

const bool registered = RegisterScriptCommand(
    "key", "key NAME down|up|press   (windowed) a key as the player presses it: key W down, key F12 press",
    [](ScriptCall& call) {
      call.ExpectArgs(2, 2);
      if (!SDL_WasInit(SDL_INIT_VIDEO)) throw ScriptError("key needs a window (run without --headless)");
      const SDL_Keycode key = SDL_GetKeyFromName(call.Arg(0).c_str());
      if (key == SDLK_UNKNOWN) throw ScriptError("unknown key '" + call.Arg(0) + "'");
      const std::string& how = call.Arg(1);
      if (how == "down") Push(key, true);
      else if (how == "up") Push(key, false);
      else if (how == "press") {
        // Both events enter the queue together with no frame between them. To hold a key over some
        // frames, a script uses down and later up.
        Push(key, true);
        Push(key, false);
      } else {
        throw ScriptError("key needs down, up or press, got '" + how + "'");
      }
      // The window reads the keys before the next frame.
      call.waitSeconds = 1e-6;
    });

// The coordinates are SDL window coordinates, which can differ from drawable pixels on
// high-density screens. No motion event goes with the click, so a handler must take the position
// from the button event itself.
void PushButton(bool down, int x, int y) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

const bool clickRegistered = RegisterScriptCommand(
    "click", "click X Y   (windowed) a left click at window pixel X, Y from the top left, as a tap would",
    [](ScriptCall& call) {
      call.ExpectArgs(2, 2);
      if (!SDL_WasInit(SDL_INIT_VIDEO)) throw ScriptError("click needs a window (run without --headless)");
      const int x = call.Int(0), y = call.Int(1);
      PushButton(true, x, y);
      PushButton(false, x, y);
      // A tiny wait that is not zero, as for the key command, so that the click is handled before
      // the script continues.
      call.waitSeconds = 1e-6;
    });

}  // namespace
}  // namespace truck::render
