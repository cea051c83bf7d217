#pragma once
// The primary pointer as the game reads it: down, held and up within the frame, and its position.
#include <glm/vec2.hpp>

namespace platform {

class Input {
 public:
  /// Pressed in this frame.
  bool GetPointerDown() const { return down_; }
  /// Held from the press frame until the frame before the release.
  bool GetPointer() const { return held_; }
  /// Released in this frame.
  bool GetPointerUp() const { return up_; }
  /// Screen pixels, x to the right and y up from the bottom-left corner.
  glm::vec2 pointerPosition() const { return position_; }
  /// Screen size in pixels (the headless screen when no window exists).
  glm::ivec2 screenSize() const { return screen_; }
  void SetScreenSize(glm::ivec2 size) { screen_ = size; }

  // Called by the event source (SDL events or a script) between BeginFrame and EndEvents.
  void BeginFrame();
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release();
  /// Settles this frame's flags once its events are in.
  void EndEvents();
  bool isPressed() const { return pressed_; }
  /// The phone's back button (Escape on a desktop) was pressed in this frame.
  bool GetBackPressed() const { return back_; }
  void PressBack() { backEvent_ = true; }

 private:
  bool down_ = false, held_ = false, up_ = false;
  bool pressed_ = false;          // physical state after the events so far
  bool pressEvent_ = false, releaseEvent_ = false;
  bool back_ = false, backEvent_ = false;
  glm::vec2 position_{0, 0};
  glm::ivec2 screen_{540, 960};
};

}  // namespace platform
