#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak check's suppressions for the driver's and the session bus's allocations are linked into
// every test and the game (cmake/LsanSuppressions.cpp).

// The driver is unloaded with the context, and a leak report can only name a library still
// loaded: keep the GL driver's libraries in memory until the process ends.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name == nullptr) return 0;
        for (const char* driver : {"_dri.so", "libGLX_mesa", "libEGL_mesa", "libwayland-client"})
          if (std::strstr(name, driver) != nullptr) dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowDef& def) {
  PLATFORM_ASSERT(!HasGlContext());
  const int videoFailed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  KeepGlDriverLoaded();  // video drivers tried and dropped on the way leave theirs behind too
  if (videoFailed != 0) return Error{std::string("cannot open a window: SDL video failed: ") + SDL_GetError()};

  std::unique_ptr<Window> w(new Window());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, def.glMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, def.glMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Samples come from an off-screen target resolved here (many X servers offer no multisampled
  // visual). Depth lets a picture of one sample be drawn straight into the window, without a second
  // buffer of the window's size; a server without such a visual gets a window without it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                def.height, flags);
  if (w->window_ == nullptr) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                  def.height, flags);
  }
  if (w->window_ == nullptr)
    return Error{std::string("cannot open a window: ") + SDL_GetError()};

  w->windowedSize_ = {def.width, def.height};
  if (def.minWidth > 0 && def.minHeight > 0) SDL_SetWindowMinimumSize(w->window_, def.minWidth, def.minHeight);

  const std::string wanted = "OpenGL " + std::to_string(def.glMajor) + "." + std::to_string(def.glMinor) + " core";
  w->context_ = SDL_GL_CreateContext(w->window_);
  KeepGlDriverLoaded();  // a refused context has loaded the driver too
  if (w->context_ == nullptr)
    return Error{wanted + " is not available on this system: " + SDL_GetError()};
  if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0)
    return Error{wanted + " context could not be made current: " + SDL_GetError()};
  // Some drivers hand back an older context than asked for instead of failing.
  const int version = epoxy_gl_version();
  if (epoxy_is_desktop_gl() && version < def.glMajor * 10 + def.glMinor)
    return Error{wanted + " is not available on this system: the driver offers " + std::to_string(version / 10) + "." +
                 std::to_string(version % 10)};
  detail::BeginGlContext();
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &w->depthBits_);

  const char* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glDescription_ = std::string("OpenGL ") + (glVersion ? glVersion : "?") + " on " + (glRenderer ? glRenderer : "?");

  if (def.vsync) {
    // Adaptive sync first: a late frame tears instead of waiting a whole refresh.
    w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) LogWarning(std::string("vsync is not available: ") + SDL_GetError());
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return w;
}

Window::~Window() {
  if (context_ != nullptr) {
    detail::EndGlContext();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // With nothing else of SDL in use, shut it down whole: only that releases what video brought
  // up with it (the session bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::vec2 Window::ToScreenPixels(int x, int y) const {
  const glm::vec2 points = size();
  const glm::vec2 pixels = drawableSize();
  const glm::vec2 scale = points.x > 0 && points.y > 0 ? pixels / points : glm::vec2(1.0f);
  return {static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
}

bool Window::SetFullscreen(bool fullscreen) {
  if (fullscreen && !this->fullscreen()) windowedSize_ = size();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(std::string("fullscreen cannot be ") + (fullscreen ? "entered: " : "left: ") + SDL_GetError());
    return false;
  }
  // Without a window manager (or with some) the window keeps the desktop's size: ask for the old one.
  if (!fullscreen) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
  return true;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
