/*
 * Opens an SDL window with its OpenGL context, presents frames and reads them back as pixels or
 * PNG files. Open comes first: it makes the context current and loads the GL entry points that
 * Swap and ReadPixels call. Swap adds one fence per frame to inFlight_, and the destructor deletes
 * those left over while the context still exists. SaveScreenshot builds on ReadPixels and so needs
 * the same current context.
 */
#include "render/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include "platform/Log.h"
#include "render/Gl.h"

namespace truck::render {

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // From here on an early return destroys w, and the destructor frees whatever was made so far;
  // this is why it checks both handles for null.
  std::unique_ptr<Window> w(new Window());
  w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
  if (!w->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // Entry points are looked up only after SDL_GL_CreateContext has made a context current.
  if (const char* missing = gl::Load()) {
    error = std::string("OpenGL entry point ") + missing + " is missing";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  w->fullscreen_ = o.fullscreen;
  return w;
}

Window::~Window() {
  for (void* fence : inFlight_) gl::DeleteSync(static_cast<GLsync>(fence));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
  inFlight_.push_back(gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  // With a limit of 2, the third Swap is the first to wait, and it waits for the first frame's
  // fence.
  while (inFlight_.size() > kMaxFramesInFlight) {
    auto fence = static_cast<GLsync>(inFlight_.front());
    inFlight_.pop_front();
    // The flush makes sure the fence is ever reached; a second at a time keeps a wedged driver
    // from hanging the loop without a trace.
    constexpr GLuint64 kWaitNs = 1'000'000'000;
    GLenum r = gl::ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
    // The first wait has already flushed. Ten more one-second tries make about 11 seconds at most,
    // after which the fence is dropped whatever the result.
    for (int i = 0; r == GL_TIMEOUT_EXPIRED && i < 10; ++i) r = gl::ClientWaitSync(fence, 0, kWaitNs);
    gl::DeleteSync(fence);
  }
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

std::vector<unsigned char> ReadPixels(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  if (pixels.empty()) return pixels;
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's first row is the bottom one.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> line(row);
  // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 and then 1 and 3
  // change places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* a = &pixels[static_cast<std::size_t>(y) * row];
    unsigned char* b = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
    std::copy(a, a + row, line.data());
    std::copy(b, b + row, a);
    std::copy(line.data(), line.data() + row, b);
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
  return pixels;
}

bool SaveScreenshot(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels = ReadPixels(width, height);
  // The pixels are empty when width or height is 0. The last argument is the distance between rows
  // in bytes, with no padding.
  if (pixels.empty() || !stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
    Log::Error("[Render] screenshot '" + path + "' could not be written");
    return false;
  }
  Log::Info("[Render] screenshot saved to " + path);
  return true;
}

}  // namespace truck::render
