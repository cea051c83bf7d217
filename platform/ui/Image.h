#pragma once
// A rounded, shadowed, optionally gradient panel, or a named picture (icon), with a fill fraction.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

/// A soft shadow drawn beneath the shape: the shape's outline moved by `offset` and blurred.
struct ShadowDef {
  bool enabled = false;
  Vector2 offset{0, -6};  ///< canvas units
  float blur = 14;        ///< canvas units of soft edge
  float spread = 0;       ///< grows the shadow's shape, canvas units
  Color color{0, 0, 0, 0.35f};
};

class Image : public ComponentT<Image, Graphic> {
 public:
  /// Name of a picture of the runtime's IconSet ("play", ...); empty draws the rounded rectangle itself.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Fraction shown by the fill method, 0..1.
  float fillAmount = 1;
  /// Corner radius in canvas units; half the shorter side or more gives a circle or pill.
  float cornerRadius = 0;
  /// Width of the outline in canvas units when only the outline is drawn; 0 fills the shape.
  float ring = 0;
  /// With `gradient`, `color` is the top and `bottomColor` the bottom of a vertical blend.
  bool gradient = false;
  Color bottomColor{1, 1, 1, 1};
  ShadowDef shadow;
  /// Pictures keep their proportions inside the element's box.
  bool preserveAspect = true;

  void SetFillAmount(float amount) { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
  void SetSprite(std::string name) { sprite = std::move(name); }
};

}  // namespace platform::ui
