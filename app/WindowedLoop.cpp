#include "app/WindowedLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Window.h"

namespace app {
namespace {

// The first finger is the primary pointer; the mouse events SDL makes up from touches are ignored.
struct PointerState {
  bool fingerDown = false;
  SDL_FingerID finger = 0;
};

glm::vec2 FingerToScreen(const platform::Window& window, float x, float y) {
  const glm::ivec2 size = window.drawableSize();
  return {x * static_cast<float>(size.x), (1.0f - y) * static_cast<float>(size.y)};
}

}  // namespace

void RunWindowed(platform::Runtime& runtime, platform::Window& window, const WindowedRun& run) {
  PointerState pointer;
  bool suspended = false;
  bool quit = false;

  auto suspend = [&] {
    if (suspended) return;
    suspended = true;
    runtime.NotifySuspend();
  };
  auto pump = [&](platform::Runtime& rt) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      platform::Input& in = rt.input();
      switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: suspend(); break;
        case SDL_APP_DIDENTERFOREGROUND: suspended = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) suspend();
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            suspended = false;
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) in.SetScreenSize(window.drawableSize());
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.PressBack();
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            in.Press(window.ToScreenPixels(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) in.Move(window.ToScreenPixels(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) in.Release();
          break;
        case SDL_FINGERDOWN:
          if (!pointer.fingerDown) {
            pointer.fingerDown = true;
            pointer.finger = e.tfinger.fingerId;
            in.Press(FingerToScreen(window, e.tfinger.x, e.tfinger.y));
          }
          break;
        case SDL_FINGERMOTION:
          if (pointer.fingerDown && e.tfinger.fingerId == pointer.finger)
            in.Move(FingerToScreen(window, e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERUP:
          if (pointer.fingerDown && e.tfinger.fingerId == pointer.finger) {
            pointer.fingerDown = false;
            in.Release();
          }
          break;
        default: break;
      }
    }
    if (run.scriptFeed) run.scriptFeed(rt);
  };

  runtime.input().SetScreenSize(window.drawableSize());
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int frames = 0;
  while (!quit && !runtime.quitRequested() && (!run.frames || frames < *run.frames)) {
    if (suspended) {
      // In the background nothing advances; the clock restarts where it stopped.
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 100)) SDL_PushEvent(&e);
      runtime.input().BeginFrame();
      pump(runtime);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long hitch (a debugger, a slow disk) is not made up for in one giant step.
    const double dt =
        run.fixedStep ? 1.0 / 60.0 : std::clamp(static_cast<double>(now - last) / frequency, 1.0 / 240.0, 0.1);
    last = now;
    runtime.eventSource = pump;
    runtime.Frame(dt);
    window.Present();
    ++frames;
    if (!window.vsync() && runtime.time().targetFrameRate() > 0) {
      const double budget = 1.0 / runtime.time().targetFrameRate();
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  if (run.afterLastFrame) run.afterLastFrame();
  runtime.NotifySuspend();
}

}  // namespace app
