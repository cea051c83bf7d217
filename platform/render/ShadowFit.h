#pragma once
// Where the sun's shadow map looks: an orthographic box along the light that covers what the
// camera sees up to a distance and every caster that can throw a shadow into it.
#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/CameraView.h"

namespace platform {

struct ShadowFit {
  glm::mat4 viewProjection{1.0f};  ///< world to the map's clip space
  float texelWorldSize = 0.0f;     ///< size of one map texel in world units (for the normal offset)
};

/// `direction`: where the light shines towards. `casters`: the box around every shadow caster.
/// The box is snapped to whole texels, so a still scene keeps still shadow edges as the camera moves.
ShadowFit FitShadow(const CameraView& camera, const glm::vec3& direction, const Bounds& casters, float maxDistance,
                    int mapSize);

}  // namespace platform
