/*
 * Builds SDL events by hand and queues them for the next poll to deliver.
 */
#include "app/WindowEvents.h"

#include <SDL.h>

namespace app {

void PushWindowEvent(std::string_view what) {
  // Zeroing leaves the key's repeat count at 0; SdlInput would ignore the F11 press otherwise.
  SDL_Event e{};
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (what == "fullscreen") {
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
  } else {
    e.type = SDL_WINDOWEVENT;
    // Any text other than "focusLost" ends up as focus gained here.
    e.window.event = what == "focusLost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  }
  const Uint32 id = window != nullptr ? SDL_GetWindowID(window) : 0;
  if (e.type == SDL_KEYDOWN) e.key.windowID = id; else e.window.windowID = id;
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

}  // namespace app
