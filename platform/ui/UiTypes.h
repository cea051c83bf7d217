#pragma once
// Small value types shared by the interface elements: rectangles, 2D placements, alignments.
#include <algorithm>

#include "platform/core/Math.h"

namespace platform::ui {

/// An axis-aligned rectangle, y up: (x, y) is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  /// The overlap of two rectangles; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  static Rect FromMinMax(Vector2 a, Vector2 b) { return {a.x, a.y, b.x - a.x, b.y - a.y}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A 2D placement without rotation: p' = scale * p + offset. Interface elements scale about their
/// pivot and never rotate, so this is all a nested element needs.
struct Placement2D {
  Vector2 scale{1, 1};
  Vector2 offset{0, 0};
  Vector2 Apply(Vector2 p) const { return scale * p + offset; }
  Rect Apply(const Rect& r) const {
    const Vector2 a = Apply(r.min()), b = Apply(r.max());
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
  }
  /// This placement after `inner` (inner applies first).
  Placement2D Then(const Placement2D& inner) const { return {scale * inner.scale, scale * inner.offset + offset}; }
  static Placement2D ScaleAbout(Vector2 center, Vector2 s) { return {s, center - s * center}; }
};

/// Where text sits in its box.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// How an image's fill fraction cuts it.
enum class FillMethod {
  None,        ///< whole image
  Horizontal,  ///< from the left edge
  Vertical,    ///< from the bottom edge
  Radial360,   ///< clockwise from the top
};

}  // namespace platform::ui
