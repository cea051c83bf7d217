/*
 * Slides, turns and scales level objects in repeating coroutines. Start launches a loop; the loop
 * awaits Phase, which turns elapsed time into an eased blend factor and passes it to a lambda that
 * writes the transform, and then awaits PauseAfterPhase. The three loops keep no common state, but
 * both helpers read the piece's state and spend extra frames while it is not living.
 */
#include "gameplay/LevelObjectAnimators.h"

#include <algorithm>

#include "gameplay/EasyType.h"
#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/MeshCollider.h"

namespace Tarquel {

namespace {

// A scene without a piece counts as not in play, so the loops still run there, at the slower pace.
bool PieceInPlay() {
  PlayerController* piece = PlayerController::Instance();
  return piece != nullptr && piece->PlayerState() == Player_Living;
}

// One phase of length T: each resumption adds the frame step, reads the curve and calls `apply`
// with the blend factor clamped to 0..1 (the elastic curves' overshoot is cut off). While the
// piece is not in play each step first waits an extra frame.
template <class Apply>
platform::Task Phase(const platform::Component& owner, float duration, LerpType curve, Apply apply) {
  float t = 0;
  // A duration of zero skips the loop, so the division below never sees zero and apply is not
  // called at all.
  while (t < duration) {
    if (!PieceInPlay()) co_await platform::WaitForNextFrame();
    // The frame step is read after the extra wait, so the time of the waited frame is never added;
    // this is what slows the motion.
    t += owner.time().deltaTime();
    // The last step usually overshoots: with a 2 s linear phase and t at 2.01 the factor is 1.005,
    // cut to 1, so the motion ends on its target.
    apply(std::clamp(EasyType::MatchedLerpType(curve, t / duration), 0.0f, 1.0f));
    co_await platform::WaitForNextFrame();
  }
}

platform::Task PauseAfterPhase(float delay, bool extraFrameWhenIdle) {
  if (extraFrameWhenIdle && !PieceInPlay()) co_await platform::WaitForNextFrame();
  co_await platform::WaitForSeconds(delay);
}

}  // namespace

void ObjectMover::Describe(platform::Fields<ObjectMover>& f) {
  f("limitLeftXAxis", &ObjectMover::limitLeftXAxis)("limitRightXAxis", &ObjectMover::limitRightXAxis)(
      "movingTime", &ObjectMover::movingTime, {.min = 0})("movingDelay", &ObjectMover::movingDelay, {.min = 0})("lerpType", &ObjectMover::lerpType);
}

void ObjectMover::Start() { StartCoroutine(CRLoopMoving()); }

void ObjectMover::AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count) {
  tasks.AddLike(count, [this] { return CRLoopMoving(); });
  tasks.AddLike(count, [this] { return Slide(0); });
}

platform::Task ObjectMover::Slide(float target) {
  // Taken when the slide begins, so the first slide leaves from the authored position instead of a
  // limit: from 0 towards 1.5, a factor of 0.5 gives 0.75.
  const float startX = transform().position().x;
  co_await Phase(*this, movingTime, lerpType, [this, startX, target](float e) {
    const platform::Vector3 p = transform().position();
    transform().SetPosition({startX + (target - startX) * e, p.y, p.z});
  });
}

platform::Task ObjectMover::CRLoopMoving() {
  for (;;) {
    // Activity is tested once a round, so a round already begun is not cut short by this test, and
    // an inactive object ends the loop for good instead of pausing it.
    if (!gameObject().activeInHierarchy()) co_return;
    co_await Slide(limitRightXAxis);
    co_await PauseAfterPhase(movingDelay, true);
    co_await Slide(limitLeftXAxis);
    co_await PauseAfterPhase(movingDelay, false);
  }
}

void ObjectRotator::Describe(platform::Fields<ObjectRotator>& f) {
  f("rotateAngle", &ObjectRotator::rotateAngle)("rotatingSpeed", &ObjectRotator::rotatingSpeed, {.min = 0})(
      "rotatingDelay", &ObjectRotator::rotatingDelay)("lerpType", &ObjectRotator::lerpType);
}

void ObjectRotator::Start() { StartCoroutine(CRLoopRotating()); }

void ObjectRotator::AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count) {
  tasks.AddLike(count, [this] { return CRLoopRotating(); });
}

platform::Task ObjectRotator::CRLoopRotating() {
  const float duration = rotateAngle / rotatingSpeed;
  for (;;) {
    if (!gameObject().activeInHierarchy()) co_return;
    // Each round starts from the angle reached so far, and the target is not wrapped: from 270 a
    // 90 degree step blends to 360, not back to 0.
    const float current = transform().localEulerAngles().y;
    const float target = current + rotateAngle;
    co_await Phase(*this, duration, lerpType, [this, current, target](float e) {
      const platform::Vector3 angles = transform().localEulerAngles();
      transform().SetLocalEulerAngles({angles.x, current + (target - current) * e, angles.z});
    });
    co_await PauseAfterPhase(rotatingDelay, true);
  }
}

void ObjectScaler::Describe(platform::Fields<ObjectScaler>& f) {
  f("minScale", &ObjectScaler::minScale)("maxScale", &ObjectScaler::maxScale)("scaleTime", &ObjectScaler::scaleTime, {.min = 0})(
      "scaleDelay", &ObjectScaler::scaleDelay)("lerpType", &ObjectScaler::lerpType)("meshCollider",
                                                                                   &ObjectScaler::meshCollider);
}

void ObjectScaler::Start() {
  if (!meshCollider) meshCollider = gameObject().GetComponent<platform::MeshCollider>();
  StartCoroutine(CRLoopScaling());
}

void ObjectScaler::AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count) {
  tasks.AddLike(count, [this] { return CRLoopScaling(); });
  tasks.AddLike(count, [this] { return Scale(minScale, maxScale); });
}

platform::Task ObjectScaler::Scale(const platform::Vector3& from, const platform::Vector3& to) {
  // Both ends are captured by value, so changing minScale or maxScale during a phase does not bend
  // the phase under way.
  co_await Phase(*this, scaleTime, lerpType,
                 [this, from, to](float e) { transform().SetLocalScale(from + (to - from) * e); });
}

platform::Task ObjectScaler::CRLoopScaling() {
  for (;;) {
    if (!gameObject().activeInHierarchy()) co_return;
    // The collider stays on while the object grows, rests at full size and shrinks; it is off only
    // for the pause at the small size.
    if (meshCollider) meshCollider->SetEnabled(true);
    co_await Scale(minScale, maxScale);
    co_await PauseAfterPhase(scaleDelay, true);
    co_await Scale(maxScale, minScale);
    if (meshCollider) meshCollider->SetEnabled(false);
    co_await PauseAfterPhase(scaleDelay, true);
  }
}

}  // namespace Tarquel
