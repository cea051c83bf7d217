#pragma once
// A camera's pose, lens and viewport, and the projections between world and screen that follow.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
};

/// Screen coordinates are pixels with x to the right and y up from the bottom-left corner of the
/// window, the same as the pointer's. Depth is the distance in world units along the camera's
/// forward axis (+z of its rotation), so a point on the screen at depth 10 lies on the plane 10
/// units in front of the camera.
struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the visible height in world units, when orthographic
  glm::vec4 viewport{0.0f, 0.0f, 540.0f, 960.0f};  ///< x, y, width, height in pixels

  float aspect() const { return viewport.w > 0.0f ? viewport.z / viewport.w : 1.0f; }
  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }

  /// World to the GL eye space (which looks along -z): the camera's +z becomes -z.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  /// (x, y) in screen pixels and z the depth; a point behind the camera gets a negative depth.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The world point at screen (x, y) and depth z.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// From the near plane through screen (x, y).
  Ray ScreenPointToRay(const glm::vec2& screen) const;
};

/// The GL eye-space matrix for a pose whose forward axis is +z, x right and y up (used for the
/// camera and for the light, so that both keep the same winding on screen).
glm::mat4 ViewMatrixForPose(const glm::vec3& position, const glm::quat& rotation);

}  // namespace platform
