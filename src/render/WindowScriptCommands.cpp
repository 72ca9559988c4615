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

// A virtual game controller, plugged in and pulled out as a player would, its buttons held and
// let go: the window sees the same device events as for a real one.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};
VirtualPad& Pad() {
  static VirtualPad pad;
  return pad;
}

constexpr int kPadAxes = SDL_CONTROLLER_AXIS_MAX, kPadButtons = SDL_CONTROLLER_BUTTON_MAX;

void PadCommand(ScriptCall& call) {
  VirtualPad& pad = Pad();
  const std::string& what = call.Arg(0);
  if (what == "plug") {
    if (pad.joystick) throw ScriptError("pad is plugged in already");
    // SDL drops controller input while no window has the focus, as an offscreen one never does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pad.index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kPadAxes, kPadButtons, 0);
    pad.joystick = pad.index >= 0 ? SDL_JoystickOpen(pad.index) : nullptr;
    if (!pad.joystick) throw ScriptError(std::string("no virtual controller: ") + SDL_GetError());
  } else if (what == "unplug") {
    if (!pad.joystick) throw ScriptError("pad is not plugged in");
    SDL_JoystickClose(pad.joystick);
    SDL_JoystickDetachVirtual(pad.index);
    pad = {};
  } else {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(what.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) throw ScriptError("unknown controller button '" + what + "'");
    if (!pad.joystick) throw ScriptError("pad " + what + " needs pad plug first");
    const std::string& how = call.Arg(1);
    if (how != "down" && how != "up") throw ScriptError("pad BUTTON needs down or up, got '" + how + "'");
    // A virtual controller's buttons are in the order of SDL's controller buttons.
    SDL_JoystickSetVirtualButton(pad.joystick, button, how == "down" ? SDL_PRESSED : SDL_RELEASED);
  }
  call.waitSeconds = 1e-6;
}

const bool padRegistered = RegisterScriptCommand(
    "pad", "pad plug|unplug, pad BUTTON down|up   (windowed) a virtual game controller: pad plug, pad dpdown down, pad a up",
    [](ScriptCall& call) {
      call.ExpectArgs(1, 2);
      if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) throw ScriptError("pad needs a window (run without --headless)");
      PadCommand(call);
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
