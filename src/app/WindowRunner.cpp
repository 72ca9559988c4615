#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "app/Campaign.h"
#include "app/PlayerSettings.h"
#include "app/RuntimeSetup.h"
#include "app/SessionRecorder.h"
#include "platform/Log.h"
#include "platform/Pointer.h"
#include "platform/VehicleKit.h"
#include "render/AudioDevice.h"
#include "render/Browser.h"
#include "render/GameView.h"
#include "render/Rumble.h"
#include "render/Gl.h"
#include "render/Window.h"
#include "app/MissionAutopilot.h"
#include "runtime/DataDir.h"
#include "runtime/DeviceServices.h"
#include "runtime/NumberInput.h"
#include "runtime/PlayerInput.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/Script.h"

namespace truck {
namespace {
const bool flags[] = {
    RegisterFlag({"--screenshot-at", "SECONDS", "windowed: save a PNG this many seconds after start (pairs with --out)", true}),
    RegisterFlag({"--out", "FILE.png", "windowed: where the matching --screenshot-at picture goes", true}),
    RegisterFlag({"--quit-after", "SECONDS", "windowed: close after this many seconds"}),
    RegisterFlag({"--window", "WxH", "windowed: window size in pixels for this run (default: the settings file's, 1280x720)", false, true}),
    RegisterFlag({"--fullscreen", "", "windowed: fullscreen for this run (default: the settings file's)", false, true}),
    RegisterFlag({"--no-vsync", "", "windowed: do not wait for the display's refresh", false, true}),
    RegisterFlag({"--record", "FILE", "windowed: write the session's input and frame times as a script that --headless --script replays", false, true}),
};

// The help line of the window's keys (docs/window.md lists the same).
constexpr const char* kKeysHelp =
    "[Render] keys: W/S throttle, brake and reverse; A/D steer; Space handbrake; E engine; C camera; "
    "L lights; Q/F left/right indicator; R wipers; H horn; X hazard lights; K cruise control; G/V shift up/down (manual gearbox); Esc pause; F11 fullscreen; F12 screenshot; "
    "F3 frame rate; the mouse taps, drags the wheel and holds the pedals";

// One scripted screenshot, due at the first frame drawn at or after its time; done keeps it from
// being taken again.
struct Shot {
  double at;
  std::string path;
  bool done = false;
};

// s after the start; the same bound as --seconds.
constexpr NumberRange kRunTimeRange{0, 1e6};

// Leaves out unchanged when the text is not a number within the range. The reason is dropped,
// since the callers print a message of their own.
bool ParseRunTime(const std::string& s, double& out) {
  std::string why;
  auto v = ParseNumber(s, kRunTimeRange, why);
  if (v) out = *v;
  return v.has_value();
}

// The driving keys of the settings file's [keys] (by default W, A, S, D, Space, ...), by their
// place on the keyboard (scancodes), so that WASD drives on every layout; a name SDL does not
// know keeps that action's default key.
std::map<SDL_Scancode, render::Key> BoundKeys() {
  using render::Key;
  static const std::pair<const char*, Key> kActions[] = {
      {"throttle", Key::W}, {"brake", Key::S},      {"steer_left", Key::A},     {"steer_right", Key::D},
      {"handbrake", Key::Space}, {"engine", Key::E}, {"camera", Key::C},       {"lights", Key::L},
      {"indicator_left", Key::Q}, {"indicator_right", Key::F}, {"wipers", Key::R}, {"horn", Key::H},
      {"pause", Key::Escape}, {"cruise", Key::K}, {"hazards", Key::X},
      {"shift_up", Key::G}, {"shift_down", Key::V}};
  const std::map<std::string, std::string> defaults = GameSettings::DefaultKeys();
  const SettingsFile* settings = PlayerSettings();
  std::map<SDL_Scancode, Key> bound;
  for (const auto& [action, key] : kActions) {
    const std::string& name = settings ? settings->values.keys.at(action) : defaults.at(action);
    SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
      Log::Warning("[Settings] [keys] " + std::string(action) + " = '" + name + "': not a key name; using " +
                   defaults.at(action));
      code = SDL_GetScancodeFromName(defaults.at(action).c_str());
    }
    bound.emplace(code, key);
  }
  return bound;
}

std::optional<render::Key> MapKey(SDL_Scancode k) {
  using render::Key;
  switch (k) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: break;
  }
  static const std::map<SDL_Scancode, render::Key> bound = BoundKeys();
  auto it = bound.find(k);
  if (it == bound.end()) return std::nullopt;
  return it->second;
}

std::optional<render::PadButton> MapPad(Uint8 b) {
  using render::PadButton;
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    default: return std::nullopt;
  }
}

std::string TimestampedShotPath() {
  const DateTime now = Runtime::Current() ? Time::Now() : DateTime{};
  char name[64];
  std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d.png", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  std::filesystem::path dir = DataDir::Get() / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return (dir / name).string();
}

// What the windowed flags ask for, read before anything opens.
struct WindowedFlags {
  std::vector<Shot> shots;
  std::optional<double> quitAfter;
  render::WindowOptions window;
  std::optional<Script> script;
};

// False, having said why, when a flag's value is unusable.
bool ReadWindowedFlags(const Options& o, WindowedFlags& f) {
  // Scripted screenshots: each --screenshot-at takes the --out at the same position.
  auto at = o.flags.find("--screenshot-at");
  auto out = o.flags.find("--out");
  const std::size_t nAt = at == o.flags.end() ? 0 : at->second.size();
  const std::size_t nOut = out == o.flags.end() ? 0 : out->second.size();
  if (nAt != nOut) {
    std::fprintf(stderr, "truckgame: give one --out FILE.png for every --screenshot-at (got %zu and %zu)\n", nAt, nOut);
    return false;
  }
  for (std::size_t i = 0; i < nAt; ++i) {
    double t;
    if (!ParseRunTime(at->second[i], t)) {
      std::fprintf(stderr, "truckgame: --screenshot-at needs a number from 0 to 1e6\n");
      return false;
    }
    f.shots.push_back({t, out->second[i]});
  }
  if (auto q = o.Value("--quit-after")) {
    double t;
    if (!ParseRunTime(*q, t)) {
      std::fprintf(stderr, "truckgame: --quit-after needs a number from 0 to 1e6\n");
      return false;
    }
    f.quitAfter = t;
  }
  if (o.seconds) f.quitAfter = f.quitAfter ? std::min(*f.quitAfter, *o.seconds) : *o.seconds;
  render::WindowOptions& wo = f.window;
  // The settings file gives the window; the command line wins for this run.
  if (const SettingsFile* settings = LoadPlayerSettings(true)) {
    wo.width = settings->values.windowWidth;
    wo.height = settings->values.windowHeight;
    wo.fullscreen = settings->values.fullscreen;
    wo.vsync = settings->values.vsync;
  }
  if (o.Has("--fullscreen")) wo.fullscreen = true;
  if (auto size = o.Value("--window")) {
    wo.fullscreen = o.Has("--fullscreen");
    if (std::sscanf(size->c_str(), "%dx%d", &wo.width, &wo.height) != 2 || wo.width < 16 || wo.height < 16 ||
        wo.width > 16384 || wo.height > 16384) {
      std::fprintf(stderr, "truckgame: --window needs WIDTHxHEIGHT, for example 1280x720\n");
      return false;
    }
  }
  if (o.Has("--no-vsync")) wo.vsync = false;
  // A script drives a windowed run the same way as a headless one (taps, driving, waits).
  if (auto file = o.Value("--script")) {
    try {
      f.script = LoadScriptFile(*file);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "truckgame: %s\n", e.what());
      return false;
    }
  }
  return true;
}

// SDL's video and a window with OpenGL 3.3; nullptr, having said why and shut SDL down, when
// there is no display.
std::unique_ptr<render::Window> OpenDisplay(const render::WindowOptions& wo) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr,
                 "truckgame: no display available (%s).\n"
                 "Run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a screen.\n",
                 SDL_GetError());
    return nullptr;
  }
  // SDL falls back to its offscreen driver when no display answers; that is only wanted when
  // asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    std::fprintf(stderr,
                 "truckgame: no display available.\n"
                 "Run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a screen.\n");
    SDL_Quit();
    return nullptr;
  }
  std::string error;
  std::unique_ptr<render::Window> window = render::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr,
                 "truckgame: cannot open a window with OpenGL 3.3 (%s).\n"
                 "Run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a screen.\n",
                 error.c_str());
    SDL_Quit();
  }
  return window;
}

// A script stands in for the player here: what it does to the game goes into a recording as the
// line that does it again (`key` and `click` are recorded on their input path).
void RecordScriptCall(const ScriptCall& call) {
  static const char* const kNotRecorded[] = {"key", "click", "wait", "quit", "expect-active", "expect-inactive",
                                             "expect-log", "expect-text", "inspect", "inspect-app", "inspect-key"};
  if (!InputRecorderAttached() || call.waitSeconds > 0 || call.waitUntil) return;
  if (std::find(std::begin(kNotRecorded), std::end(kNotRecorded), call.command) != std::end(kNotRecorded)) return;
  if (call.command == "ads" && !call.args.empty() && call.args[0].rfind("expect", 0) == 0) return;
  RecordInput(call.command + (call.rest.empty() ? "" : " " + call.rest));
}

// One frame of the window after another: its events into the game and the view, the game's
// frame, drawing and sound, the screenshots that are due, and the pace.
class WindowLoop {
 public:
  WindowLoop(Runtime& runtime, render::Window& window, render::AudioDevice* audio, render::GameView& view,
             const Options& o, WindowedFlags& flags, ScriptRunner* runner, SessionRecorder* recorder)
      : runtime_(runtime), window_(window), audio_(audio), view_(view), o_(o), flags_(flags), runner_(runner),
        recorder_(recorder), start_(runtime.clock().Seconds()), loopStart_(Steady::now()) {
    const SettingsFile* settings = PlayerSettings();
    if (!settings || settings->values.rumble) rumble_.emplace();
  }

  void Step();
  bool running() const { return running_; }
  int code() const { return code_; }
  // Closes the game controllers and logs the frame count and the longest gap between frames.
  void Finish();

 private:
  using Steady = std::chrono::steady_clock;

  // Pointer positions arrive in window points; the game and the view work in drawable pixels.
  struct Scale {
    float x, y;
    int height;  // drawable pixels: the pointer's y counts from the bottom
  };
  void PollEvents(const Scale& scale);
  void OnWindowEvent(Uint8 event);
  void OnKeyDown(const SDL_Keysym& keysym);
  void OnPadAxis(const SDL_ControllerAxisEvent& axis);
  // A save of the settings panel: the display settings it changed, at once. What the command
  // line chose for this run stays until the player changes that setting.
  void ApplyDisplaySettings();
  void OnPadButton(Uint8 button, bool down);
  // Panels take the arrows, the D-pad and the stick while no truck is driven or the game is
  // paused; Tab always moves the focus. True when the key went to a panel.
  bool MenuInput() const;
  bool NavigateByKey(const SDL_Keysym& keysym);
  bool NavigateByPad(Uint8 button);
  // An unplugged controller: its handle closed, everything it held released.
  void ClosePad(SDL_JoystickID instance);
  void OpenPad(int deviceIndex);
  void SaveShots(double now, int dw, int dh);
  void CountShownFrame(double now);
  void Pace(double frameStart);

  Runtime& runtime_;
  render::Window& window_;
  render::AudioDevice* audio_;
  render::GameView& view_;
  const Options& o_;
  WindowedFlags& flags_;
  ScriptRunner* runner_;
  SessionRecorder* recorder_;
  render::InputMapper input_;
  std::vector<SDL_GameController*> pads_;
  // Pad rumble and wheel force feedback, unless the settings file switches them off.
  std::optional<render::RumbleOutput> rumble_;
  int settingsSaves_ = PlayerSettingsSaves();
  // The file's values at the last look.
  std::optional<GameSettings> shownSettings_ =
      PlayerSettings() ? std::optional<GameSettings>(PlayerSettings()->values) : std::nullopt;
  int stickX_ = 0, stickY_ = 0;  // the left stick's direction as the panels last heard it
  const double start_;
  bool running_ = true;
  bool shotNow_ = false;  // F12 pressed this frame
  int code_ = 0;
  std::int64_t frames_ = 0;
  // The longest wait between two shown frames, reported at the end: a stall shows there.
  const Steady::time_point loopStart_;
  Steady::time_point lastShown_{};
  Steady::duration longestGap_{};
};

void WindowLoop::Step() {
  const double frameStart = runtime_.clock().Seconds();
  int dw = 0, dh = 0, ww = 0, wh = 0;
  window_.DrawableSize(dw, dh);
  SDL_GetWindowSize(window_.sdl(), &ww, &wh);
  Pointer::SetScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
  shotNow_ = false;
  if (settingsSaves_ != PlayerSettingsSaves()) ApplyDisplaySettings();
  PollEvents({ww > 0 ? static_cast<float>(dw) / ww : 1, wh > 0 ? static_cast<float>(dh) / wh : 1, dh});
  if (view_.TextFocused() != static_cast<bool>(SDL_IsTextInputActive())) {
    if (view_.TextFocused()) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  const DriverCommands commands = input_.Take();
  if (recorder_) recorder_->Keys(commands);
  view_.Drive(commands);
  if (runner_ && !runner_->Finished()) {
    runner_->Step();
    if (runner_->Failed()) {
      std::fprintf(stderr, "truckgame: script failed: %s\n", runner_->error().c_str());
      code_ = 1;
      running_ = false;
      return;
    }
  }
  runtime_.Frame();
  if (rumble_) rumble_->Frame(runtime_, pads_, runtime_.time().unscaledDeltaTime);
  if (recorder_) recorder_->EndFrame(runtime_.time().unscaledDeltaTime);
  window_.DrawableSize(dw, dh);
  const double now = runtime_.clock().Seconds() - start_;
  view_.Render(&runtime_, dw, dh, now);
  if (audio_) {
    render::AudioMix mix = view_.CollectAudio();
    // The settings file's gains sit over the game's own master volume (which levels set): its
    // master on everything, its music and effects gains on each voice by kind.
    const GameSettings defaults;
    const SettingsFile* settings = PlayerSettings();
    const GameSettings& gains = settings ? settings->values : defaults;
    render::ApplyKindGains(mix.voices, static_cast<float>(gains.musicVolume), static_cast<float>(gains.effectsVolume));
    audio_->Update(mix.voices, mix.masterVolume * static_cast<float>(gains.masterVolume), mix.listenerEnabled);
  }
  SaveShots(now, dw, dh);
  window_.Swap();
  CountShownFrame(now);
  Pace(frameStart);
}

void WindowLoop::PollEvents(const Scale& scale) {
  const float sx = scale.x, sy = scale.y;
  const int dh = scale.height;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: running_ = false; break;
      case SDL_WINDOWEVENT: OnWindowEvent(ev.window.event); break;
      case SDL_KEYDOWN: OnKeyDown(ev.key.keysym); break;
      case SDL_KEYUP:
        if (auto k = MapKey(ev.key.keysym.scancode)) input_.KeyUp(*k);
        break;
      case SDL_TEXTINPUT:
        view_.TextInput(ev.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          view_.PointerDown(ev.button.x * sx, ev.button.y * sy);
          Pointer::Press({ev.button.x * sx, dh - ev.button.y * sy});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          view_.PointerUp(ev.button.x * sx, ev.button.y * sy);
          Pointer::Release({ev.button.x * sx, dh - ev.button.y * sy});
        }
        break;
      case SDL_MOUSEMOTION:
        view_.PointerMove(ev.motion.x * sx, ev.motion.y * sy);
        Pointer::Move({ev.motion.x * sx, dh - ev.motion.y * sy});
        break;
      case SDL_CONTROLLERDEVICEADDED: OpenPad(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: ClosePad(ev.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN: OnPadButton(ev.cbutton.button, true); break;
      case SDL_CONTROLLERBUTTONUP: OnPadButton(ev.cbutton.button, false); break;
      case SDL_CONTROLLERAXISMOTION: OnPadAxis(ev.caxis); break;
      default: break;
    }
  }
}

void WindowLoop::OnWindowEvent(Uint8 event) {
  // The game hears of focus and pause as a script's `focus` and `pause` tell it, and a
  // recording writes those lines down.
  if (event == SDL_WINDOWEVENT_FOCUS_LOST) {
    input_.Reset();
    RecordInput("focus off");
    runtime_.SendApplicationFocus(false);
  } else if (event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    RecordInput("focus on");
    runtime_.SendApplicationFocus(true);
  } else if (event == SDL_WINDOWEVENT_MINIMIZED) {
    RecordInput("pause on");
    runtime_.SendApplicationPause(true);
  } else if (event == SDL_WINDOWEVENT_RESTORED) {
    RecordInput("pause off");
    runtime_.SendApplicationPause(false);
  }
}

void WindowLoop::OnKeyDown(const SDL_Keysym& keysym) {
  const SDL_Keycode key = keysym.sym;
  if (key == SDLK_F11) {
    window_.ToggleFullscreen();
    if (SettingsFile* settings = PlayerSettings()) {
      settings->values.fullscreen = window_.fullscreen();
      SavePlayerSettings();
    }
  } else if (key == SDLK_F12) shotNow_ = true;
  else if (key == SDLK_F3) view_.ToggleFps();
  else if (key == SDLK_F8) ToggleMissionAutopilot(runtime_);
  else if (key == SDLK_m && !view_.TextFocused()) view_.minimap().ToggleLarge();
  else if (view_.TextFocused()) {
    if (key == SDLK_BACKSPACE) view_.Backspace();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) view_.Submit();
  } else if (NavigateByKey(keysym)) {
  } else if (auto k = MapKey(keysym.scancode)) {
    input_.KeyDown(*k);
  }
}

bool WindowLoop::MenuInput() const { return !VehicleKit::PlayerVehicle() || runtime_.time().timeScale == 0; }

bool WindowLoop::NavigateByKey(const SDL_Keysym& keysym) {
  using Step = UIFocus::Step;
  if (keysym.sym == SDLK_TAB) return view_.Navigate(keysym.mod & KMOD_SHIFT ? Step::Previous : Step::Next);
  if (!MenuInput()) return false;
  switch (keysym.sym) {
    case SDLK_UP: return view_.Navigate(Step::Up);
    case SDLK_DOWN: return view_.Navigate(Step::Down);
    case SDLK_LEFT: return view_.Navigate(Step::Left);
    case SDLK_RIGHT: return view_.Navigate(Step::Right);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return view_.PressFocused();
    case SDLK_ESCAPE: return view_.Back();  // without a back button, Esc pauses as before
    default: return false;
  }
}

bool WindowLoop::NavigateByPad(Uint8 button) {
  using Step = UIFocus::Step;
  if (!MenuInput()) return false;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return view_.Navigate(Step::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return view_.Navigate(Step::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return view_.Navigate(Step::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return view_.Navigate(Step::Right);
    case SDL_CONTROLLER_BUTTON_A: return view_.PressFocused() || view_.Navigate(Step::Next);
    case SDL_CONTROLLER_BUTTON_B: return view_.Back();
    default: return false;
  }
}

void WindowLoop::OnPadButton(Uint8 button, bool down) {
  if (down && NavigateByPad(button)) return;
  if (auto b = MapPad(button)) {
    if (down) input_.PadButtonDown(*b);
    else input_.PadButtonUp(*b);
  }
}

void WindowLoop::OnPadAxis(const SDL_ControllerAxisEvent& axis) {
  const float v = axis.value / 32767.0f;
  // The left stick steps the focus once each time it is pushed past half way.
  constexpr float kStickStep = 0.5f;  // of the stick's travel
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX || axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    int& held = axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
    const int dir = v > kStickStep ? 1 : v < -kStickStep ? -1 : 0;
    if (dir != held && dir != 0 && MenuInput()) {
      using Step = UIFocus::Step;
      if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) view_.Navigate(dir > 0 ? Step::Right : Step::Left);
      else view_.Navigate(dir > 0 ? Step::Down : Step::Up);
    }
    held = dir;
  }
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) input_.PadSteer(v);
  else if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) input_.PadThrottle(v);
  else if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) input_.PadBrake(v);
}

void WindowLoop::ApplyDisplaySettings() {
  settingsSaves_ = PlayerSettingsSaves();
  const SettingsFile* settings = PlayerSettings();
  if (!settings) return;
  const GameSettings& now = settings->values;
  const GameSettings before = shownSettings_.value_or(now);
  if (now.fullscreen != before.fullscreen && now.fullscreen != window_.fullscreen()) window_.ToggleFullscreen();
  if (now.windowWidth != before.windowWidth || now.windowHeight != before.windowHeight)
    SDL_SetWindowSize(window_.sdl(), now.windowWidth, now.windowHeight);
  if (now.vsync != before.vsync) SDL_GL_SetSwapInterval(now.vsync ? 1 : 0);
  shownSettings_ = now;
}

void WindowLoop::OpenPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  // SDL may announce a controller opened already (one plugged in before the start).
  if (std::find(pads_.begin(), pads_.end(), pad) != pads_.end()) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads_.push_back(pad);
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("[Input] game controller connected: ") + (name ? name : "unnamed"));
}

void WindowLoop::ClosePad(SDL_JoystickID instance) {
  std::erase_if(pads_, [&](SDL_GameController* pad) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instance) return false;
    SDL_GameControllerClose(pad);
    Log::Info("[Input] game controller disconnected");
    return true;
  });
  input_.Reset();
}

void WindowLoop::SaveShots(double now, int dw, int dh) {
  if (shotNow_) render::SaveScreenshot(TimestampedShotPath(), dw, dh);
  for (Shot& s : flags_.shots) {
    if (!s.done && now + 1e-9 >= s.at) {
      s.done = true;
      if (!render::SaveScreenshot(s.path, dw, dh)) code_ = 1;
    }
  }
}

void WindowLoop::CountShownFrame(double now) {
  const Steady::time_point shown = Steady::now();
  if (frames_ > 0) longestGap_ = std::max(longestGap_, shown - lastShown_);
  lastShown_ = shown;
  ++frames_;
  if (flags_.quitAfter && now >= *flags_.quitAfter) running_ = false;
  if (o_.frames && frames_ >= *o_.frames) running_ = false;
}

void WindowLoop::Pace(double frameStart) {
  // A target frame rate caps the loop; vsync alone may not (offscreen has no refresh).
  const int target = runtime_.time().targetFrameRate;
  if (target > 0) {
    const double wait = 1.0 / target - (runtime_.clock().Seconds() - frameStart);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

void WindowLoop::Finish() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  char stats[128];
  std::snprintf(stats, sizeof stats, "[Render] %lld frames in %.1f s, longest gap between frames %.0f ms",
                static_cast<long long>(frames_), std::chrono::duration<double>(Steady::now() - loopStart_).count(),
                std::chrono::duration<double, std::milli>(longestGap_).count());
  Log::Info(stats);
}

// The game in the open window: the runtime, its first scene, the script and the recorder, then
// frames until the run ends. Returns the exit code.
int PlayInWindow(const Options& o, WindowedFlags& flags, render::Window& window, render::AudioDevice* audio) {
  auto systemClock = std::make_unique<SystemClock>();
  // A recorded session's calendar runs with its frames, so that its replay reads the same dates.
  if (o.Has("--record")) systemClock->RunWallClockWithRunTime();
  Runtime runtime(std::move(systemClock));
  if (std::string e = RunSetupSteps(runtime, o); !e.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", e.c_str());
    return 1;
  }
  if (runtime.scenes().Count() == 0) {
    std::fprintf(stderr, "truckgame: no scenes in the build\n");
    return 1;
  }
  DeviceServices::Of(runtime).urlOpener = render::OpenInBrowser;
  render::GameView view(render::MakeBridges(), (ContentDir() / "textures").string());
  if (const SettingsFile* settings = PlayerSettings())
    view.minimap().SetMode(render::ParseMinimapMode(settings->values.minimap).value_or(render::MinimapMode::HeadingUp));
  const std::string first = o.scene ? *o.scene : *runtime.scenes().NameAt(0);
  if (!runtime.LoadNow(first)) {
    std::fprintf(stderr, "truckgame: could not load scene '%s'\n", first.c_str());
    return 1;
  }
  std::optional<ScriptRunner> runner;
  if (flags.script) {
    runner.emplace(runtime, std::move(*flags.script));
    runner->onCommand = RecordScriptCall;
  }
  std::unique_ptr<SessionRecorder> recorder;
  if (auto file = o.Value("--record")) {
    std::string error;
    recorder = SessionRecorder::Open(*file, o, runtime.clock().WallAtStart(), error);
    if (!recorder) {
      std::fprintf(stderr, "truckgame: %s\n", error.c_str());
      return 1;
    }
  }
  WindowLoop loop(runtime, window, audio, view, o, flags, runner ? &*runner : nullptr, recorder.get());
  int code = 0;
  if (o.Has("--autoplay")) {
    // The campaign drives the frames; each of them is a frame of this window, in real time.
    code = RunCampaign(runtime, o, [&] {
      loop.Step();
      if (!loop.running()) runtime.RequestQuit();
    });
  } else {
    while (loop.running() && !runtime.QuitRequested()) loop.Step();
    code = loop.code();
  }
  loop.Finish();
  runtime.Shutdown();
  return code;
}
}  // namespace

int RunWindowed(const Options& o) {
  WindowedFlags flags;
  if (!ReadWindowedFlags(o, flags)) return 2;
  std::unique_ptr<render::Window> window = OpenDisplay(flags.window);
  if (!window) return 1;
  Log::Info(std::string("[Render] video driver ") + window->driver() + ", " +
            reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
  Log::Info(kKeysHelp);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  std::string error;
  std::unique_ptr<render::AudioDevice> audio = render::AudioDevice::Open(error);
  if (!audio) Log::Warning("[Audio] no audio device (" + error + "); playing silent");
  const int code = PlayInWindow(o, flags, *window, audio.get());
  audio.reset();
  window.reset();
  SDL_Quit();
  return code;
}

}  // namespace truck
