/*
 * Grows, tests and transforms boxes. Growing goes through the min and max corners and back; the
 * tests compare centre distances with extents axis by axis, and touching counts as inside.
 */
#include "platform/render/Bounds.h"

#include <cmath>

namespace platform {

// The present box counts even when it is a default one: adding (2, 0, 0) gives centre (1, 0, 0)
// and extents (1, 0, 0).
void Bounds::Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const glm::vec3& point) const {
  const glm::vec3 d = glm::abs(point - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const glm::vec3 d = glm::abs(other.center - center);
  const glm::vec3 reach = extents + other.extents;
  return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // Each world extent is the sum of the absolute contributions of the local extents (Arvo's method).
  Bounds out;
  out.center = glm::vec3(m * glm::vec4(center, 1.0f));
  for (int row = 0; row < 3; ++row) {
    float e = 0.0f;
    // glm indexes by column first. A quarter turn about z carries extents (2, 1, 0) to (1, 2, 0).
    for (int col = 0; col < 3; ++col) e += std::fabs(m[col][row]) * extents[col];
    out.extents[row] = e;
  }
  return out;
}

}  // namespace platform
