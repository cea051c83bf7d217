#pragma once
// One opacity (and interactivity) for an element and everything below it.
#include "platform/core/Component.h"

namespace platform::ui {

class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  /// Multiplies the opacity of every graphic below, 0..1.
  float alpha = 1;
  /// False makes every button below unclickable (it still stops the pointer).
  bool interactable = true;
  /// False lets the pointer pass through everything below.
  bool blocksRaycasts = true;
};

}  // namespace platform::ui
