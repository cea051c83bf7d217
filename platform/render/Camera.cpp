#include "platform/render/Camera.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderWorld.h"

namespace platform {

Camera* Camera::main(Runtime& runtime) { return RenderWorld::Of(runtime).mainCamera(); }

CameraView Camera::View(glm::ivec2 screen) const {
  const Transform& t = gameObject().transform();
  CameraView v;
  v.position = t.position();
  v.rotation = t.rotation();
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.viewport = {0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
  const float aspect = v.aspect();
  if (minAspect > 0.0f && aspect > 0.0f && aspect < minAspect) {
    const float widen = minAspect / aspect;
    v.fieldOfView = glm::degrees(2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * widen));
    v.orthographicSize = orthographicSize * widen;
  }
  return v;
}

CameraView Camera::View() const { return View(runtime().input().screenSize()); }

void Camera::OnEnable() {
  world_ = &RenderWorld::Of(runtime());
  world_->Add(*this);
}

void Camera::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
  world_ = nullptr;
}

void Camera::Describe(Fields<Camera>& f) {
  f("fieldOfView", &Camera::fieldOfView, {.min = 1, .max = 179})("minAspect", &Camera::minAspect)("nearClipPlane", &Camera::nearClipPlane)("farClipPlane",
                                                                                  &Camera::farClipPlane)(
      "orthographic", &Camera::orthographic)("orthographicSize", &Camera::orthographicSize)(
      "backgroundColor", &Camera::backgroundColor)("fogColor", &Camera::fogColor)("fogStart", &Camera::fogStart)(
      "fogEnd", &Camera::fogEnd);
}

}  // namespace platform
