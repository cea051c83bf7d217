#include "gameplay/FieldCamera.h"

#include <algorithm>
#include <cmath>

#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "services/PlayerOptions.h"

namespace Tarquel {

namespace {
// The piece moves on this plane (its centre's height), so it is where the aim point lies.
constexpr float kPieceHeight = 0.0f;
constexpr float kShakeDecay = 9.0f;  // 1/s
// How far (world units) the followed aim point may move from the authored one, across and along.
constexpr float kMaxSide = 1.6f;
constexpr float kMaxAhead = 0.8f;
constexpr float kMaxBack = 6.0f;
}  // namespace

void FieldCamera::Describe(platform::Fields<FieldCamera>& f) {
  f("follow", &FieldCamera::follow, {.min = 0, .max = 1})("pushIn", &FieldCamera::pushIn, {.min = 0, .max = 0.5})(
      "pushInDelay", &FieldCamera::pushInDelay, {.min = 0})("followRate", &FieldCamera::followRate, {.min = 0})(
      "returnRate", &FieldCamera::returnRate, {.min = 0})("margin", &FieldCamera::margin, {.min = 0.1, .max = 1})(
      "shake", &FieldCamera::shake, {.min = 0})("strongHitSpeed", &FieldCamera::strongHitSpeed, {.min = 0});
}

void FieldCamera::CaptureRest() {
  if (captured_) return;
  // Nothing moves the camera before this component's first update, so this is the authored pose.
  restPosition_ = transform().position();
  restRotation_ = transform().rotation();
  captured_ = true;
}

platform::CameraView FieldCamera::AimView(platform::Camera& camera) {
  platform::CameraView view = camera.View();
  if (auto* self = camera.gameObject().GetComponent<FieldCamera>()) {
    self->CaptureRest();
    view.position = self->restPosition_;
    view.rotation = self->restRotation_;
  }
  return view;
}

platform::Vector3 FieldCamera::RestFocus() const {
  const platform::Vector3 forward = restRotation_ * platform::Vector3(0, 0, 1);
  if (forward.y > -1e-3f) return restPosition_ + forward * 10.0f;  // a camera that does not look down
  return restPosition_ + forward * ((kPieceHeight - restPosition_.y) / forward.y);
}

float FieldCamera::Displacement() const { return captured_ ? glm::distance(transform().position(), restPosition_) : 0.0f; }

void FieldCamera::Update() {
  CaptureRest();
  const float dt = time().deltaTime();
  PlayerController* piece = PlayerController::Instance();
  if (piece == nullptr || !piece->IsPushed()) {
    // Aiming: the authored view exactly, so the drag always feels the same.
    focus_ = glm::vec2(0.0f);
    push_ = 0.0f;
    outFor_ = 0.0f;
    shakeAmplitude_ = 0.0f;
    transform().SetPosition(restPosition_);
    transform().SetRotation(restRotation_);
    return;
  }
  const bool out = piece->meshRenderer && piece->meshRenderer->enabled() && piece->gameObject().activeInHierarchy();
  const platform::Vector3 at = piece->transform().position();
  const platform::Vector3 focus0 = RestFocus();
  const platform::Vector3 forward = restRotation_ * platform::Vector3(0, 0, 1);
  const float distance0 = glm::distance(restPosition_, focus0);
  outFor_ = out ? outFor_ + dt : 0.0f;

  // Followed only so far that the walls' far sides and the end of the field stay out of the view
  // (towards the camera it may go further: nothing lies behind the start to show). The margin below
  // keeps the piece on screen where this stops short.
  glm::vec2 focusTarget(0.0f);
  if (out)
    focusTarget = glm::clamp(follow * glm::vec2(at.x - focus0.x, at.z - focus0.z), glm::vec2(-kMaxSide, -kMaxBack),
                             glm::vec2(kMaxSide, kMaxAhead));
  const float pushTarget = out && outFor_ >= pushInDelay ? pushIn : 0.0f;
  const float k = 1.0f - std::exp(-(out ? followRate : returnRate) * dt);
  focus_ += (focusTarget - focus_) * k;
  push_ += (pushTarget - push_) * k;

  // A strong hit turns the piece sharply at speed: a short punch, which reduced motion leaves out.
  const platform::Vector3 direction = piece->ForceDir();
  if (out && glm::dot(direction, lastDirection_) < 0.9f && piece->PushForce() > strongHitSpeed &&
      !PlayerOptions::ReducedMotion(runtime())) {
    shakeAmplitude_ = shake * std::min(1.0f, piece->PushForce() / (2.0f * strongHitSpeed));
    shakeTime_ = 0.0f;
  }
  lastDirection_ = direction;
  platform::Vector3 offset(0.0f);
  if (shakeAmplitude_ > 0.0f) {
    shakeTime_ += dt;
    const float a = shakeAmplitude_ * std::exp(-kShakeDecay * shakeTime_);
    offset = restRotation_ * platform::Vector3(a * std::sin(shakeTime_ * 55.0f), a * std::cos(shakeTime_ * 47.0f), 0.0f);
    if (a < 0.002f) shakeAmplitude_ = 0.0f;
  }

  auto place = [&] {
    const platform::Vector3 f = focus0 + platform::Vector3(focus_.x, 0.0f, focus_.y);
    transform().SetPosition(f - forward * (distance0 * (1.0f - push_)) + offset);
    transform().SetRotation(restRotation_);
  };
  place();
  if (!out) return;
  // Whatever the easing says, the piece stays on screen: shift the view in its own plane by what
  // brings the piece's centre back within the margin (exact for a view that keeps its rotation).
  auto* camera = gameObject().GetComponent<platform::Camera>();
  if (camera == nullptr) return;
  const platform::CameraView view = camera->View();
  const platform::Vector3 s = view.WorldToScreenPoint(at);
  if (s.z <= 0.0f || view.viewport.z <= 0.0f || view.viewport.w <= 0.0f) return;
  const glm::vec2 ndc(2.0f * (s.x - view.viewport.x) / view.viewport.z - 1.0f,
                      2.0f * (s.y - view.viewport.y) / view.viewport.w - 1.0f);
  const float tanY = std::tan(glm::radians(view.fieldOfView) * 0.5f), tanX = tanY * view.aspect();
  const glm::vec2 over(ndc.x - std::clamp(ndc.x, -margin, margin), ndc.y - std::clamp(ndc.y, -margin, margin));
  if (over == glm::vec2(0.0f)) return;
  const platform::Vector3 shift =
      restRotation_ * platform::Vector3(over.x * s.z * tanX, over.y * s.z * tanY, 0.0f);
  // Fold the shift into the aim point (along the view onto the piece's plane), so the easing goes on from there.
  const platform::Vector3 moved = std::abs(forward.y) > 1e-3f ? shift - forward * (shift.y / forward.y) : shift;
  focus_ += glm::vec2(moved.x, moved.z);
  place();
}

}  // namespace Tarquel
