/*
 * Ties the camera to the runtime's RenderWorld and turns its transform and lens fields into a
 * CameraView. Enabling registers the camera and remembers the world; disabling removes it from
 * that same world. A view is built afresh on each call, so it follows the current transform and
 * screen size.
 */
#include "platform/render/Camera.h"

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
  // Covers the whole screen, so the view's aspect is the screen's: 540 x 960 gives 0.5625.
  v.viewport = {0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
  return v;
}

CameraView Camera::View() const { return View(runtime().input().screenSize()); }

void Camera::OnEnable() {
  world_ = &RenderWorld::Of(runtime());
  world_->Add(*this);
}

void Camera::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
  // Cleared so that another call does not remove the camera twice.
  world_ = nullptr;
}

void Camera::Describe(Fields<Camera>& f) {
  f("fieldOfView", &Camera::fieldOfView, {.min = 1, .max = 179})("nearClipPlane", &Camera::nearClipPlane)("farClipPlane",
                                                                                  &Camera::farClipPlane)(
      "orthographic", &Camera::orthographic)("orthographicSize", &Camera::orthographicSize)(
      "backgroundColor", &Camera::backgroundColor)("fogColor", &Camera::fogColor)("fogStart", &Camera::fogStart)(
      "fogEnd", &Camera::fogEnd);
}

}  // namespace platform
