/*
 * Plays the veil's fades from a few numbers: a target opacity, a wait, a speed and a hold time.
 * Close, Cover and Open set these, and Update works through them in order: the wait first, then
 * the ramp, then the hold once the veil is dark. Show copies the resulting opacity to the image.
 */
#include "screens/SceneFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "services/PlayerOptions.h"

namespace Tarquel {

void SceneFade::Describe(platform::Fields<SceneFade>& f) { f("veil", &SceneFade::veil); }

void SceneFade::Awake() { Show(); }

void SceneFade::Close(float delay) {
  delay = std::max(delay, 0.0f);
  // Close(1.0) from a clear veil gives a ramp of 0.25, a wait of 0.75 and a speed of 4 per second;
  // Close(0.1) gives no wait and a speed of 10.
  const float ramp = PlayerOptions::ReducedMotion(runtime()) ? 0.0f : std::min(delay, kCloseSeconds);
  target_ = 1;
  wait_ = delay - ramp;
  speed_ = ramp > 0 ? (1.0f - opacity_) / ramp : 0.0f;
  held_ = 0;
  if (wait_ <= 0 && speed_ <= 0) opacity_ = 1;
  Show();
}

void SceneFade::Cover() {
  target_ = opacity_ = 1;
  wait_ = speed_ = held_ = 0;
  Show();
}

void SceneFade::Open() {
  target_ = 0;
  wait_ = 0;
  held_ = 0;
  speed_ = PlayerOptions::ReducedMotion(runtime()) ? 0.0f : 1.0f / kOpenSeconds;
  if (speed_ <= 0) opacity_ = 0;
  Show();
}

void SceneFade::Update() {
  // Real time: a paused game (time scale 0) must still come out from under the veil.
  const float dt = time().unscaledDeltaTime();
  if (wait_ > 0) {
    wait_ -= dt;
    if (wait_ <= 0 && speed_ <= 0) opacity_ = target_;
  } else if (opacity_ != target_) {
    const float step = speed_ * dt;
    // Limiting the step at the target makes the two values exactly equal, which the comparison
    // above needs to end the ramp.
    opacity_ = target_ > opacity_ ? std::min(target_, opacity_ + step) : std::max(target_, opacity_ - step);
  } else if (target_ > 0 && (held_ += dt) >= kHoldSeconds) {
    Open();
  }
  Show();
}

void SceneFade::Show() {
  if (!veil) return;
  veil->color.a = opacity_;
  // A clear veil is not drawn at all.
  if (veil->gameObject().activeSelf() != (opacity_ > 0)) veil->gameObject().SetActive(opacity_ > 0);
}

}  // namespace Tarquel
