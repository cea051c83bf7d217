/*
 * Turns the end of a drag into a slide to a whole cell. Start subscribes to the list's drag
 * events; OnEndDrag measures the grid, lets SnapIndex choose the cell and starts CRSnap, whose
 * handle is kept so that OnBeginDrag can stop it. Positions run negative: cell i rests at x = -i *
 * step.
 */
#include "screens/ScrollviewSnap.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "services/ServicesManager.h"

namespace Tarquel {

void ScrollviewSnap::Start() {
  platform::ui::ScrollRect& list = *scrollRect;
  list.movementType = platform::ui::ScrollRect::MovementType::Unrestricted;
  list.inertia = false;
  // The list may outlive this component; a handler of a destroyed snapper does nothing.
  platform::Ref<ScrollviewSnap> self(this);
  list.onEndDrag.push_back([self](const platform::ui::PointerEventData& d) {
    if (self) self->OnEndDrag(d);
  });
  list.onBeginDrag.push_back([self](const platform::ui::PointerEventData& d) {
    if (self) self->OnBeginDrag(d);
  });
}

int ScrollviewSnap::SnapIndex(float x, float step, int cells) {
  if (cells <= 0 || step <= 0) return 0;
  // With a step of 200 and 5 cells, x = -330 gives 1.65 and so cell 2; x = 40 gives 0, and x =
  // -1100 is limited to cell 4.
  return std::clamp(platform::RoundToInt(-x / step), 0, cells - 1);
}

float ScrollviewSnap::Step() const {
  // Without a grid the step is 0, which SnapIndex answers with cell 0, so the content returns to
  // the origin.
  return contentGridLayoutGroup ? contentGridLayoutGroup->cellSize.x + contentGridLayoutGroup->spacing.x : 0.0f;
}

int ScrollviewSnap::CellCount() const {
  const platform::ui::RectTransform* content = scrollRect ? scrollRect->content.get() : nullptr;
  if (content == nullptr) return 0;
  int cells = 0;
  for (const auto& child : content->gameObject().children())
    if (child->activeSelf()) ++cells;
  return cells;
}

void ScrollviewSnap::OnEndDrag(const platform::ui::PointerEventData& data) {
  (void)data;
  platform::ui::RectTransform* content = scrollRect ? scrollRect->content.get() : nullptr;
  if (content == nullptr) return;
  const float w = Step();
  const int i = SnapIndex(content->anchoredPosition.x, w, CellCount());
  // The target's y is 0, so a snap also takes back any vertical shift.
  snapTask = StartCoroutine(CRSnap({-w * static_cast<float>(i), 0.0f}, snapTime));
}

void ScrollviewSnap::OnBeginDrag(const platform::ui::PointerEventData& data) {
  (void)data;
  // Stopping the task keeps it from writing the position during the drag, and also drops its tick,
  // which comes only after a completed slide.
  if (snapTask) snapTask.Stop();
  snapTask = {};
}

platform::Task ScrollviewSnap::CRSnap(platform::Vector2 newPos, float duration) {
  platform::Ref<platform::ui::RectTransform> content = scrollRect->content;
  const platform::Vector2 start = content->anchoredPosition;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().deltaTime();
    // The ratio is capped at 1, so a long last frame still lands exactly on the cell.
    if (content) content->anchoredPosition = start + (newPos - start) * std::min(elapsed / duration, 1.0f);
    co_await platform::WaitForNextFrame();
  }
  Tarquel::SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayOneSound(sound.tick);
}

}  // namespace Tarquel
