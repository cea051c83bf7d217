#pragma once
// The application window and its OpenGL 3.3 core context (SDL2 + libepoxy).
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/core/Result.h"

struct SDL_Window;

namespace platform {

struct WindowDef {
  std::string title;  ///< shown by the system on the window; the application names it
  int width = 540;   ///< window points (the drawable may hold more pixels on a high-DPI screen)
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool visible = true;  ///< tests and tools may keep the window hidden
  bool fullscreen = false;  ///< fill the desktop (no mode change)
  int minWidth = 0;         ///< smallest size the player may give the window, in points (0: any)
  int minHeight = 0;
  int glMajor = 3;      ///< the core profile version asked for; lower versions are refused
  int glMinor = 3;
};

/// Owns SDL's video subsystem for its lifetime; one window per process.
class Window {
 public:
  /// A window with a current GL context, or an error that says why (no display, no GL 3.3).
  static Result<std::unique_ptr<Window>> Create(const WindowDef& def = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size of the GL drawable in pixels: the screen size the camera and the pointer use.
  glm::ivec2 drawableSize() const;
  /// Size in window points (what SDL mouse events report).
  glm::ivec2 size() const;
  /// A mouse position in window points, top-left origin, as screen pixels with y up from the bottom.
  glm::vec2 ToScreenPixels(int x, int y) const;

  /// Fills the desktop, or goes back to the window it was; false when the system refuses.
  bool SetFullscreen(bool fullscreen);
  bool fullscreen() const;

  /// Shows the finished frame; waits for the display when vsync is on.
  void Present();
  bool vsync() const { return vsync_; }
  /// Whether the back buffer has a depth buffer of its own (not on every X server's visuals).
  bool hasDepth() const { return depthBits_ >= 16; }
  /// "OpenGL 3.3 (Core Profile) Mesa ..." as the driver reports it.
  const std::string& glDescription() const { return glDescription_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  int depthBits_ = 0;
  std::string glDescription_;
  glm::ivec2 windowedSize_{0, 0};  // what leaving fullscreen goes back to
};

}  // namespace platform
