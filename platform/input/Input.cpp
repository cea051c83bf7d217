#include "platform/input/Input.h"

namespace platform {

void Input::BeginFrame() {
  pressEvent_ = false;
  releaseEvent_ = false;
  backEvent_ = false;
}

void Input::Press(glm::vec2 position) {
  position_ = position;
  if (!pressed_) pressEvent_ = true;
  pressed_ = true;
}

void Input::Move(glm::vec2 position) { position_ = position; }

void Input::Release() {
  if (pressed_) releaseEvent_ = true;
  pressed_ = false;
}

void Input::EndEvents() {
  back_ = backEvent_;
  down_ = pressEvent_;
  up_ = releaseEvent_;
  // A press and release in one frame report both, and the pointer counts as held in none.
  held_ = pressed_ || (down_ && !up_);
  if (up_) held_ = false;
}

}  // namespace platform
