#include "app/WindowedLoop.h"

#include <SDL.h>

#include <algorithm>

#include "app/SdlInput.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"

namespace app {

void RunWindowed(platform::Runtime& runtime, platform::Window& window, const WindowedRun& run) {
  SdlInput sdlInput;
  bool background = false;
  bool quit = false;

  auto setBackground = [&](bool toBackground) {
    if (background == toBackground) return;
    background = toBackground;
    if (run.onFocusChanged) run.onFocusChanged(!toBackground);
    if (toBackground) runtime.NotifySuspend();
  };
  Uint64 lastInput = SDL_GetPerformanceCounter();
  auto pump = [&](platform::Runtime& rt) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN ||
          e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_WINDOWEVENT)
        lastInput = SDL_GetPerformanceCounter();
      switch (sdlInput.Handle(e, rt.input(), window.size(), window.drawableSize())) {
        case WindowRequest::Quit: quit = true; break;
        case WindowRequest::Background: setBackground(true); break;
        case WindowRequest::Foreground: setBackground(false); break;
        case WindowRequest::Resized: rt.input().SetScreenSize(window.drawableSize()); break;
        case WindowRequest::ToggleFullscreen:
          if (window.SetFullscreen(!window.fullscreen())) {
            rt.input().SetScreenSize(window.drawableSize());
            if (run.onFullscreenChanged) run.onFullscreenChanged(window.fullscreen());
          }
          break;
        case WindowRequest::None: break;
      }
    }
    if (run.scriptFeed) run.scriptFeed(rt);
  };

  runtime.input().SetScreenSize(window.drawableSize());
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int frames = 0;
  while (!quit && !runtime.quitRequested() && (!run.frames || frames < *run.frames)) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long hitch (a debugger, a slow disk, a stay in the background) is not made up for in one
    // giant step.
    const double dt =
        run.fixedStep ? 1.0 / 60.0 : std::clamp(static_cast<double>(now - last) / frequency, 1.0 / 240.0, 0.1);
    last = now;
    runtime.eventSource = pump;
    runtime.Frame(dt);
    window.Present();
    ++frames;
    // Vsync paces a shown window; without it, and always in the background (where a compositor may
    // stop pacing a hidden window), the frame cap does.
    int fps = background ? kBackgroundFrameRate : (window.vsync() ? 0 : runtime.time().targetFrameRate());
    // A menu left alone needs few frames; the next touch brings the full rate back at once.
    const bool resting = run.restFrameRate > 0 && run.atRest && !run.fixedStep &&
                         static_cast<double>(SDL_GetPerformanceCounter() - lastInput) / frequency > kRestSeconds &&
                         run.atRest(runtime);
    if (resting && (fps == 0 || run.restFrameRate < fps)) fps = run.restFrameRate;
    if (fps > 0) {
      const double budget = 1.0 / fps;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  if (run.afterLastFrame) run.afterLastFrame();
  runtime.NotifySuspend();
}

}  // namespace app
