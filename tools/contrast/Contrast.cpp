/*
 * Reads pictures of one frame, pixel by pixel, to find where a thing's surface shows and how far
 * its brightness stands from what is behind it. Measure makes two passes: the first finds the
 * strongest difference, the second uses it to set a cut and collects luminances above it. Their
 * medians then go through ContrastRatio.
 */
#include "tools/contrast/Contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace contrast {
namespace {

double Linear(uint8_t c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

int Difference(const platform::Image& a, const platform::Image& b, size_t i) {
  return std::max({std::abs(a.rgb[i] - b.rgb[i]), std::abs(a.rgb[i + 1] - b.rgb[i + 1]),
                   std::abs(a.rgb[i + 2] - b.rgb[i + 2])});
}

// Reorders `values` and needs at least one. An even count gives the upper middle: of 1, 2, 3, 4 it
// returns 3.
double Median(std::vector<double>& values) {
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

}  // namespace

double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(double a, double b) {
  const double hi = std::max(a, b), lo = std::min(a, b);
  return (hi + 0.05) / (lo + 0.05);
}

Footprint Measure(const platform::Image& drawn, const platform::Image& hidden, const platform::Image& white,
                  const platform::Image& black, int threshold, double core) {
  Footprint f;
  const bool painted = !white.rgb.empty() && !black.rgb.empty();
  // Pictures of unequal size give the default Footprint: no pixels, ratio 1.
  if (drawn.rgb.size() != hidden.rgb.size() ||
      (painted && (white.rgb.size() != drawn.rgb.size() || black.rgb.size() != drawn.rgb.size())))
    return f;
  auto difference = [&](size_t i) { return painted ? Difference(white, black, i) : Difference(drawn, hidden, i); };
  int largest = 0;
  for (size_t i = 0; i + 2 < drawn.rgb.size(); i += 3) largest = std::max(largest, difference(i));
  if (largest <= threshold) return f;
  // With largest 200 and core 0.8 the cut is 159, so 160 and up pass. With core 0 the threshold
  // decides. For a core up to 1 the strongest pixel stays, so the medians have input.
  const int cut = std::max(threshold, static_cast<int>(std::ceil(core * largest)) - 1);
  std::vector<double> object, behind;
  for (size_t i = 0; i + 2 < drawn.rgb.size(); i += 3) {
    if (difference(i) <= cut) continue;
    object.push_back(RelativeLuminance(drawn.rgb[i], drawn.rgb[i + 1], drawn.rgb[i + 2]));
    behind.push_back(RelativeLuminance(hidden.rgb[i], hidden.rgb[i + 1], hidden.rgb[i + 2]));
  }
  f.pixels = static_cast<int>(object.size());
  f.coverage = largest / 255.0;
  f.objectLuminance = Median(object);
  f.backgroundLuminance = Median(behind);
  f.ratio = ContrastRatio(f.objectLuminance, f.backgroundLuminance);
  return f;
}

}  // namespace contrast
