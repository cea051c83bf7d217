#include "platform/render/Frustum.h"

namespace platform {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Each clip-space bound -w <= x, y, z <= w is a plane in world space: row 3 plus or minus row k.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}};
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    // The corner furthest along the normal is the box's best chance of being inside.
    if (glm::dot(n, box.center) + glm::dot(glm::abs(n), box.extents) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace platform
