#pragma once
// SDL's events as the game reads them: the mouse or the first finger as the one pointer, the back
// key, and what the window itself reports (focus, size, the fullscreen keys). Free of any window,
// so tests feed it events made by hand.
#include <SDL_events.h>

#include <glm/vec2.hpp>

namespace platform {
class Input;
}

namespace app {

/// What one event asks of the window loop beyond the input.
enum class WindowRequest { None, Quit, Background, Foreground, Resized, ToggleFullscreen };

class SdlInput {
 public:
  /// `points` is the window's size in points (what mouse events use), `pixels` its drawable size.
  WindowRequest Handle(const SDL_Event& e, platform::Input& input, glm::ivec2 points, glm::ivec2 pixels);

  bool fingerDown() const { return fingerDown_; }

 private:
  // The first finger is the pointer until it lifts; any other finger meanwhile is ignored, and so
  // are the mouse events SDL makes up from touches.
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace app
