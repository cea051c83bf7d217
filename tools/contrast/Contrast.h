#pragma once
// Contrast of one thing on screen against what lies behind it, from pictures of the same frame:
// as drawn, with the thing hidden, and with the thing painted white and then black. The painted
// pair tells the thing's own surface (a shadow or a glow around it does not change with its colour);
// the hidden picture shows what lies behind that surface.
#include <cstdint>

#include "platform/render/Image.h"

namespace contrast {

/// WCAG relative luminance of a display-space (sRGB) colour, 0 (black) to 1 (white).
double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b);
/// WCAG contrast ratio of two luminances, 1 (none) to 21 (black on white), whichever is lighter.
double ContrastRatio(double a, double b);

struct Footprint {
  int pixels = 0;                  ///< pixels of the thing's surface seen in the frame
  double objectLuminance = 0;      ///< median over those pixels, as drawn
  double backgroundLuminance = 0;  ///< median over the same pixels with the thing hidden
  double ratio = 1;                ///< of the two medians
  /// The largest painted difference over the surface, 0..1: 1 for a thing drawn in full, lower for
  /// a thing that something translucent is drawn over (a scrim behind a modal card leaves 0.2-0.3).
  double coverage = 0;
};

/// Pixels count as the thing's where the painted pictures differ by more than `threshold` (0..255,
/// the largest channel), so a thing close in colour to its background is still found whole. Medians
/// keep the soft edge, where the thing and its background blend, from pulling the figures. All four
/// pictures must have one size (else nothing is found); `white` and `black` may both be empty to
/// take the drawn-against-hidden difference instead.
///
/// With `core` above 0 only the pixels whose painted difference reaches that share of the largest
/// one are judged: the inside of a glyph, where the fill is drawn whole. Thin text at small sizes is
/// mostly soft edge, and a median over every pixel would then judge the edge's blend, not the fill.
Footprint Measure(const platform::Image& drawn, const platform::Image& hidden, const platform::Image& white,
                  const platform::Image& black, int threshold = 24, double core = 0);

}  // namespace contrast
