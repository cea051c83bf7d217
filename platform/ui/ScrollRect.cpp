/*
 * Moves the content by adding to its anchoredPosition, both under the pointer and while it glides
 * or springs back afterwards. BeginDrag, Drag and EndDrag leave a smoothed speed in velocity_, and
 * Update takes over once dragging_ is false. Both sides use Overshoot, the correction that would
 * bring the content back.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

Vector2 ScrollRect::Overshoot() const {
  auto* view = gameObject().GetComponent<RectTransform>();
  RectTransform* c = content.get();
  if (view == nullptr || c == nullptr) return {0, 0};
  // The content's rectangle is laid out in the viewport's own layout space.
  const Rect v = view->rect();
  const Rect r = c->rect();
  Vector2 out{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float vmin = v.min()[axis], vmax = v.max()[axis];
    const float cmin = r.min()[axis], cmax = r.max()[axis];
    if (cmax - cmin <= vmax - vmin) {
      // Shorter than the viewport: it rests against the start edge (left, or top).
      out[axis] = axis == 0 ? vmin - cmin : vmax - cmax;
    } else if (cmin > vmin) {
      out[axis] = vmin - cmin;
    } else if (cmax < vmax) {
      out[axis] = vmax - cmax;
    }
  }
  // A locked axis reports no overshoot, so neither clamping nor the spring moves it.
  if (!horizontal) out.x = 0;
  if (!vertical) out.y = 0;
  return out;
}

void ScrollRect::BeginDrag(const PointerEventData& data) {
  dragging_ = true;
  velocity_ = {0, 0};
  // Iterating a copy lets a handler add or remove handlers without breaking the loop.
  const auto handlers = onBeginDrag;
  for (const auto& h : handlers)
    if (h) h(data);
}

void ScrollRect::Drag(const PointerEventData& data, Vector2 canvasDelta, float dt) {
  (void)data;
  RectTransform* c = content.get();
  if (c == nullptr) return;
  Vector2 d = canvasDelta;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (movementType == MovementType::Elastic) {
    // Past an edge the content follows the finger less and less.
    const Vector2 over = Overshoot();
    // The overshoot points back inside, so a negative product means a drag further out. At 120
    // units past the edge the step is halved.
    for (int axis = 0; axis < 2; ++axis)
      if (over[axis] != 0 && (d[axis] * over[axis]) < 0) d[axis] *= 1.0f / (1.0f + std::abs(over[axis]) / 120.0f);
  }
  c->anchoredPosition += d;
  if (movementType == MovementType::Clamped) c->anchoredPosition += Overshoot();
  // Averages with the previous speed, so one jerky frame does not decide the glide: 100 then 300
  // gives 200.
  if (dt > 0) velocity_ = glm::mix(velocity_, d / dt, 0.5f);
}

void ScrollRect::EndDrag(const PointerEventData& data) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
  const auto handlers = onEndDrag;
  for (const auto& h : handlers)
    if (h) h(data);
}

void ScrollRect::Update() {
  RectTransform* c = content.get();
  if (c == nullptr || dragging_) return;
  const float dt = time().unscaledDeltaTime();
  if (dt <= 0) return;
  if (inertia && glm::length(velocity_) > 1.0f) {
    c->anchoredPosition += velocity_ * dt;
    // Raising to dt makes the slowdown independent of the frame rate: at 0.135, a second leaves
    // 13.5% of the speed.
    velocity_ *= std::pow(decelerationRate, dt);
  } else {
    velocity_ = {0, 0};
  }
  if (movementType == MovementType::Unrestricted) return;
  const Vector2 over = Overshoot();
  if (over == Vector2(0, 0)) return;
  if (movementType == MovementType::Clamped) {
    c->anchoredPosition += over;
    velocity_ = {0, 0};
    return;
  }
  // Elastic: close most of the gap within `elasticity` seconds, and stop gliding outward.
  const float k = elasticity > 0 ? std::min(1.0f, dt / elasticity) : 1.0f;
  c->anchoredPosition += over * k;
  for (int axis = 0; axis < 2; ++axis)
    if (velocity_[axis] * over[axis] < 0) velocity_[axis] = 0;
  // Adds the rest of the gap, since the spring's shrinking steps would otherwise creep towards the
  // edge.
  if (glm::length(over) < 0.5f) c->anchoredPosition += over - over * k;
}

}  // namespace platform::ui
