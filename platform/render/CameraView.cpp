#include "platform/render/CameraView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 ViewMatrixForPose(const glm::vec3& position, const glm::quat& rotation) {
  // A pose's right (+x), up (+y) and forward (+z) show x to the right on screen; GL's eye space
  // looks along -z, so z is mirrored. The mirror reverses the winding of triangles on screen,
  // which is why the renderer treats clockwise triangles as front faces.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 CameraView::ViewMatrix() const { return ViewMatrixForPose(position, rotation); }

glm::mat4 CameraView::ProjectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
  // Worked in the camera's own axes rather than through the projection matrix, so that the depth
  // comes back exactly and no precision is lost to the far plane.
  const glm::vec3 local = glm::inverse(rotation) * (world - position);
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {local.x / (orthographicSize * aspect()), local.y / orthographicSize};
  } else {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = std::fabs(local.z) > 1e-12f ? local.z : 1e-12f;
    ndc = {local.x / (z * t * aspect()), local.y / (z * t)};
  }
  return {viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z, viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w, local.z};
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec2 ndc((screen.x - viewport.x) / viewport.z * 2.0f - 1.0f, (screen.y - viewport.y) / viewport.w * 2.0f - 1.0f);
  glm::vec3 local;
  if (orthographic) {
    local = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, screen.z};
  } else {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {ndc.x * screen.z * t * aspect(), ndc.y * screen.z * t, screen.z};
  }
  return position + rotation * local;
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClip});
  const glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClip + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace platform
