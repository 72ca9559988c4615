#pragma once
// The SDL2 window with its OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen the same code
// gets a context through EGL with no display at all.
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace truck::render {

struct WindowOptions {
  std::string title = "truckgame";
  int width = 1280, height = 720;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;  // the desktop's resolution
  bool hidden = false;  // tests and benchmarks draw without showing anything
};

class Window {
 public:
  // Returns nullptr and sets `error` when no window or no OpenGL 3.3 context can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the frame, then waits while more than kMaxFramesInFlight earlier frames are still
  // being drawn: an offscreen surface has no display to pace it, and its unfinished frames
  // would otherwise pile up in the driver (a second of frames took 2 GB with llvmpipe).
  void Swap();
  static constexpr std::size_t kMaxFramesInFlight = 2;  // frames
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Size of the drawable in pixels (may differ from the window size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  SDL_Window* sdl() const { return window_; }
  const std::string& driver() const { return driver_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  std::string driver_;
  std::deque<void*> inFlight_;  // a GL fence per frame not yet known to be finished
};

// Reads the current framebuffer (width x height) and writes it to a PNG. False on failure.
bool SaveScreenshot(const std::string& path, int width, int height);
// Reads the current framebuffer as RGBA rows, top row first.
std::vector<unsigned char> ReadPixels(int width, int height);

}  // namespace truck::render
