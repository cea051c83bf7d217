#pragma once
// A line or block of text in the element's box, with alignment and shrinking to fit.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Text : public ComponentT<Text, Graphic> {
 public:
  std::string text;  ///< UTF-8; '\n' breaks lines
  /// Line height basis in canvas units (the font's em size).
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  /// The rounded display face (titles); takes the place of `bold`. Falls back to the bold face
  /// when the display font is not installed.
  bool display = false;
  /// Shrinks the size (down to `minFontSize`) until the text fits its box.
  bool fit = true;
  float minFontSize = 10;
  /// Breaks lines at spaces to stay within the box's width.
  bool wrap = false;
  float lineSpacing = 1.0f;
  /// A copy drawn beneath, moved by `shadowOffset`, for readability over busy backgrounds.
  bool shadow = false;
  Vector2 shadowOffset{0, -3};
  Color shadowColor{0, 0, 0, 0.35f};
  /// A rim of `outlineColor` around every glyph, canvas units wide (0: none; the distance field
  /// reaches about a seventh of the font size). A pure-coloured title reads on any background.
  float outline = 0;
  Color outlineColor{0, 0, 0, 1};

  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform::ui
