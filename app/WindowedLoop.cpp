#include "app/WindowedLoop.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <cmath>

#include "app/SdlInput.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"

namespace app {

int RestFrameRate(int cap, double cpuSecondsPerFrame) {
  if (cap <= kMinRestFrameRate || !(cpuSecondsPerFrame > 0)) return cap;
  const double affordable = std::floor(kRestCpuShare / cpuSecondsPerFrame);
  return static_cast<int>(std::clamp(affordable, static_cast<double>(kMinRestFrameRate), static_cast<double>(cap)));
}

namespace {
// CPU time of the whole process, the renderer's threads included.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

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
  // CPU time a frame costs, smoothed over the last dozen or so frames.
  double cpuPerFrame = 0;
  double cpuAt = ProcessCpuSeconds();
  while (!quit && !runtime.quitRequested() && (!run.frames || frames < *run.frames)) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double cpuNow = ProcessCpuSeconds();
    const double lastFrameCpu = cpuNow - cpuAt;  // the previous frame, its wait included
    if (frames > 0) cpuPerFrame = cpuPerFrame == 0 ? lastFrameCpu : 0.9 * cpuPerFrame + 0.1 * lastFrameCpu;
    cpuAt = cpuNow;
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
    if (resting) {
      const int restRate = RestFrameRate(run.restFrameRate, cpuPerFrame);
      if (fps == 0 || restRate < fps) fps = restRate;
    }
    if (fps > 0) {
      const double budget = 1.0 / fps;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      const auto wait = static_cast<Uint32>((budget - spent) * 1000.0);
      // At rest the wait is long: a touch ends it at once, so the screen answers without delay.
      if (spent < budget) {
        if (resting)
          SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
        else
          SDL_Delay(wait);
      }
    }
  }
  if (run.afterLastFrame) run.afterLastFrame();
  runtime.NotifySuspend();
}

}  // namespace app
