/*
 * Compares the screen's two sides to tell an upright phone from a sideways one, and gives zero
 * insets for other shapes or an empty size.
 */
#include "platform/ui/SafeArea.h"

#include <cmath>

namespace platform::ui {

SafeArea DeviceSafeArea(glm::ivec2 pixels) {
  constexpr float kTallShape = 1.9f, kBarShare = 0.04f, kGestureShare = 0.025f;
  const float w = static_cast<float>(pixels.x), h = static_cast<float>(pixels.y);
  SafeArea a;
  if (w <= 0 || h <= 0) return a;
  if (h >= w * kTallShape) {
    // At 1080 x 2400 the top gets 96 pixels.
    a.top = std::round(h * kBarShare);
    a.bottom = std::round(h * kGestureShare);
  } else if (w >= h * kTallShape) {
    a.left = std::round(w * kBarShare);
    a.right = std::round(w * kBarShare);
    a.bottom = std::round(h * kGestureShare);
  }
  return a;
}

}  // namespace platform::ui
