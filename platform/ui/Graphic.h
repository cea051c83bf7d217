#pragma once
// What images and texts share: a colour and whether the pointer can hit them.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform::ui {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Every shown image and text stops the pointer unless this is false; an invisible (alpha 0)
  /// graphic still stops it, so a transparent panel can guard what lies beneath.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
};

}  // namespace platform::ui
