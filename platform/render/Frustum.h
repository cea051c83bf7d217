#pragma once
// The six planes of a view volume, for culling boxes that cannot reach the picture.
#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

namespace platform {

struct Frustum {
  glm::vec4 planes[6];  ///< (normal, offset) with the inside where dot(normal, p) + offset >= 0

  /// The volume a world-to-clip matrix maps into the clip cube (perspective or orthographic).
  static Frustum FromMatrix(const glm::mat4& worldToClip);
  /// False only when the box lies wholly outside one plane (a box near a corner may pass: drawn, not lost).
  bool Intersects(const Bounds& box) const;
};

}  // namespace platform
