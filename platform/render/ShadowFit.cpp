#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

ShadowFit FitShadow(const CameraView& camera, const glm::vec3& direction, const Bounds& casters, float maxDistance,
                    int mapSize) {
  const glm::vec3 forward = glm::normalize(direction);
  const glm::vec3 up = std::fabs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // A light-space basis with no translation: snapping then works in fixed world-aligned steps.
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), forward, up);

  // The camera's view volume up to maxDistance, in light space.
  glm::vec3 lo(1e30f), hi(-1e30f);
  const float far = std::min(maxDistance, camera.farClip);
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (float depth : {camera.nearClip, far})
    for (const glm::vec2& c : corners) {
      const glm::vec3 screen(camera.viewport.x + c.x * camera.viewport.z, camera.viewport.y + c.y * camera.viewport.w,
                             depth);
      const glm::vec3 p = glm::vec3(lightView * glm::vec4(camera.ScreenToWorldPoint(screen), 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }

  // The casters, in light space.
  glm::vec3 clo(1e30f), chi(-1e30f);
  const glm::vec3 bmin = casters.min(), bmax = casters.max();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y, (i & 4) ? bmax.z : bmin.z);
    const glm::vec3 p = glm::vec3(lightView * glm::vec4(corner, 1.0f));
    clo = glm::min(clo, p);
    chi = glm::max(chi, p);
  }

  // Across the light: only where the view and the casters overlap can a shadow be seen.
  glm::vec2 xyLo = glm::max(glm::vec2(lo), glm::vec2(clo));
  glm::vec2 xyHi = glm::min(glm::vec2(hi), glm::vec2(chi));
  if (xyHi.x <= xyLo.x || xyHi.y <= xyLo.y) {
    xyLo = glm::vec2(clo);
    xyHi = glm::vec2(chi);
  }
  // A square of a size rounded up to whole units, so the texel size changes rarely, then snapped.
  float extent = std::max(xyHi.x - xyLo.x, xyHi.y - xyLo.y);
  extent = std::max(1.0f, std::ceil(extent));
  const float texel = extent / static_cast<float>(mapSize);
  const glm::vec2 centre = (xyLo + xyHi) * 0.5f;
  glm::vec2 origin = centre - glm::vec2(extent * 0.5f);
  origin = glm::floor(origin / texel) * texel;

  // Along the light: every caster in the volume, even one behind the camera, so that its shadow lands.
  // Light space looks along -z, so the nearest caster has the largest z.
  const float nearZ = -(std::max(chi.z, hi.z) + 0.5f);
  const float farZ = -(std::min(clo.z, lo.z) - 0.5f);
  const glm::mat4 projection = glm::ortho(origin.x, origin.x + extent, origin.y, origin.y + extent, nearZ, farZ);
  return {projection * lightView, texel};
}

}  // namespace platform
