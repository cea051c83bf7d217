#pragma once
// Building blocks of the interface's pictures: signed distances to simple shapes in icon units
// (a picture fits in [-1, 1] on both axes, y up, negative inside) and the ways to combine them.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/ui/UiTypes.h"

namespace platform::ui::sdf {

using V = Vector2;

inline float Circle(V p, V c, float r) { return glm::length(p - c) - r; }
inline float Box(V p, V c, V half) {
  const V q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.0f);
}
inline float RoundBox(V p, V c, V half, float r) { return Box(p, c, half - V(r)) - r; }
/// A stroke of half-width `r` from `a` to `b`, round at both ends.
inline float Segment(V p, V a, V b, float r) {
  const V pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
inline float Ring(V p, V c, float r, float halfWidth) { return std::abs(glm::length(p - c) - r) - halfWidth; }

/// Exact distance to a simple polygon (winding number for the sign).
inline float Polygon(V p, std::initializer_list<V> pts) {
  const V* v = pts.begin();
  const size_t n = pts.size();
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const V e = v[j] - v[i], w = p - v[i];
    const V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

/// A five-pointed star around the origin, point up: outer radius `r`, `rf` how deep the notches go.
inline float Star5(V p, float r, float rf) {
  const V k1(0.809016994375f, -0.587785252292f), k2(-k1.x, k1.y);
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  const V ba = rf * V(-k1.y, k1.x) - V(0, 1);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) < 0 ? -1.0f : 1.0f);
}

/// `p` turned by `radians` about the origin (turn the point to turn the shape the other way).
inline V Rotate(V p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

inline float Union(float a, float b) { return std::min(a, b); }
/// `a` with `b` taken out of it.
inline float Cut(float a, float b) { return std::max(a, -b); }
/// Where both shapes are.
inline float Both(float a, float b) { return std::max(a, b); }

}  // namespace platform::ui::sdf
