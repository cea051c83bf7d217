#pragma once
// Axis-aligned box in centre-and-extents form, the shape renderers report as their bounds.
#include <glm/glm.hpp>

namespace platform {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  ///< half the size along each axis, never negative

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }

  /// Grows to contain `point`.
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const glm::vec3& point) const;
  bool Intersects(const Bounds& other) const;

  /// The axis-aligned box around this box carried through `matrix` (exact for affine matrices).
  Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace platform
