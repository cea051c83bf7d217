/*
 * Translates one SDL event at a time into a call on the runtime's input or a request the window
 * loop must act on. Mouse and touch drive the same pointer, and a finger that is down takes
 * precedence over the mouse. That finger is remembered between calls, so one instance has to see
 * all the events in order.
 */
#include "app/SdlInput.h"

#include <SDL_keyboard.h>

#include "platform/input/Input.h"

namespace app {
namespace {

// Window points, top-left origin, as screen pixels with y up from the bottom.
glm::vec2 MouseToScreen(int x, int y, glm::ivec2 points, glm::ivec2 pixels) {
  // A 360x640 window with 720x1280 pixels gives a scale of 2, so the mouse at (100, 40) lands on
  // (200, 1200). A window without a size falls back to 1 instead of dividing by zero.
  const glm::vec2 scale = points.x > 0 && points.y > 0 ? glm::vec2(pixels) / glm::vec2(points) : glm::vec2(1.0f);
  return {static_cast<float>(x) * scale.x, static_cast<float>(pixels.y) - static_cast<float>(y) * scale.y};
}

// Fingers come in fractions of the window, top-left origin.
glm::vec2 FingerToScreen(float x, float y, glm::ivec2 pixels) {
  // On 720x1280 pixels a finger at (0.5, 0.25) lands on (360, 960).
  return {x * static_cast<float>(pixels.x), (1.0f - y) * static_cast<float>(pixels.y)};
}

}  // namespace

WindowRequest SdlInput::Handle(const SDL_Event& e, platform::Input& in, glm::ivec2 points, glm::ivec2 pixels) {
  switch (e.type) {
    case SDL_QUIT: return WindowRequest::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: return WindowRequest::Background;
    case SDL_APP_DIDENTERFOREGROUND: return WindowRequest::Foreground;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // One minimise can bring several of these events, so the same request may be returned
        // repeatedly; the window loop acts only on a change.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return WindowRequest::Background;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: return WindowRequest::Foreground;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowRequest::Resized;
        default: return WindowRequest::None;
      }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      // A held key acts once: a held Escape would otherwise climb every level up to the quit
      // question and then flip it open and shut.
      if (e.key.repeat != 0) return WindowRequest::None;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        in.PressBack();
        return WindowRequest::None;
      }
      if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0))
        return WindowRequest::ToggleFullscreen;
      return WindowRequest::None;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Without the touch test a single tap could press twice, once as a finger and once as a
      // mouse.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown_)
        in.Press(MouseToScreen(e.button.x, e.button.y, points, pixels));
      return WindowRequest::None;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) in.Move(MouseToScreen(e.motion.x, e.motion.y, points, pixels));
      return WindowRequest::None;
    case SDL_MOUSEBUTTONUP:
      // A mouse button let go while a finger is down releases nothing; the finger's own lift does.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown_) in.Release();
      return WindowRequest::None;
    case SDL_FINGERDOWN:
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        in.Press(FingerToScreen(e.tfinger.x, e.tfinger.y, pixels));
      }
      return WindowRequest::None;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) in.Move(FingerToScreen(e.tfinger.x, e.tfinger.y, pixels));
      return WindowRequest::None;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == finger_) {
        // The stored id stays behind but means nothing until the next finger sets it again.
        fingerDown_ = false;
        in.Release();
      }
      return WindowRequest::None;
    default: return WindowRequest::None;
  }
}

}  // namespace app
