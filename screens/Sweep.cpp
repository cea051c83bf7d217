/*
 * Moves its element across the parent from a clock that wraps every two periods, recomputing the
 * place from both current widths each frame, so a resize needs no extra handling.
 */
#include "screens/Sweep.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "services/PlayerOptions.h"

namespace Tarquel {

// The minimum matters because Update divides by the period.
void Sweep::Describe(platform::Fields<Sweep>& f) { f("period", &Sweep::period, {.min = 0.1}); }

void Sweep::OnEnable() { t_ = 0; }

void Sweep::Update() {
  auto* self = gameObject().GetComponent<platform::ui::RectTransform>();
  auto* parent = gameObject().parent() ? gameObject().parent()->GetComponent<platform::ui::RectTransform>() : nullptr;
  if (self == nullptr || parent == nullptr) return;
  if (!PlayerOptions::ReducedMotion(runtime())) t_ = std::fmod(t_ + time().unscaledDeltaTime(), 2 * period);
  // There and back inside the parent (nothing clips it), easing at both ends.
  const float phase = t_ < period ? t_ / period : 2 - t_ / period;
  // With a period of 1.2, both t_ = 0.6 and t_ = 1.8 give phase 0.5 and the middle of the track.
  const float eased = 0.5f - 0.5f * std::cos(phase * 3.14159265f);
  const float width = parent->rect().width, own = self->rect().width;
  self->anchorMin = self->anchorMax = {0, 0.5f};
  // In a parent 400 wide, an element 100 wide moves between x = 50 and x = 350.
  self->anchoredPosition = {own * 0.5f + (width - own) * eased, 0};
}

}  // namespace Tarquel
