#pragma once
// A clickable element: a press and a release over it run its handlers; it looks pressed meanwhile.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace platform::ui {

class Button : public ComponentT<Button> {
 public:
  bool interactable = true;
  /// Run in order on every click; a handler may add or remove handlers (the list is copied first).
  /// Not copied with the button: handlers capture their owner, which a copy of a template must
  /// replace with its own (a cell's controller adds them in its Awake).
  std::vector<std::function<void()>> onClick;
  /// The pressed look: the button and its contents shrink to this scale and its image darkens.
  float pressedScale = 0.93f;
  float pressedTint = 0.82f;

  void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  void Invoke();
  /// Held down with the pointer still over it (set by the interface system).
  bool isPressed() const { return pressed_; }

  static void Describe(Fields<Button>& f) {
    f("interactable", &Button::interactable)("pressedScale", &Button::pressedScale)("pressedTint", &Button::pressedTint);
  }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace platform::ui
