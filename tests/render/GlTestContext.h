/*
 * Gives a test suite one hidden 160 by 90 window to draw in. It is opened before any fixture
 * object is constructed, so derived fixtures can hold members that need OpenGL. A failed open is
 * kept as text and fails each test in SetUp.
 */
#pragma once
// An offscreen OpenGL context for render tests (Mesa through EGL; no display needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "render/Window.h"

namespace truck::testing {

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    render::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    window_ = render::Window::Open(o, error).release();
    if (!window_) error_ = error;
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    SDL_Quit();
  }
  void SetUp() override {
    if (!window_) FAIL() << "no OpenGL context: " << error_;
  }
  struct Rgb {
    int r, g, b;
  };
  static Rgb PixelAt(const std::vector<unsigned char>& px, int width, int x, int y) {
    // Four bytes per pixel, rows stored one after another: with width 160, pixel (80, 45) starts
    // at (45 * 160 + 80) * 4 = 29120.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  static constexpr int kWidth = 160, kHeight = 90;
  static inline render::Window* window_ = nullptr;
  static inline std::string error_;
};

}  // namespace truck::testing
