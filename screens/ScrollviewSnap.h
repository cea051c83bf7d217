#pragma once
// Makes a horizontal scroll list come to rest on whole cells: when a drag ends, the content slides
// to the nearest cell over `snapTime` and a tick sounds.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace Tarquel {

class ScrollviewSnap : public platform::ComponentT<ScrollviewSnap> {
 public:
  /// Scaled seconds a snap takes.
  float snapTime = 0.3f;
  platform::Ref<platform::ui::ScrollRect> scrollRect;
  /// The grid of the list's content: its cell width plus horizontal spacing is one step.
  platform::Ref<platform::ui::GridLayoutGroup> contentGridLayoutGroup;
  /// The running snap, or none (runtime state, not authored).
  platform::TaskHandle snapTask;

  static void Describe(platform::Fields<ScrollviewSnap>& f) {
    f("snapTime", &ScrollviewSnap::snapTime)("scrollRect", &ScrollviewSnap::scrollRect)(
        "contentGridLayoutGroup", &ScrollviewSnap::contentGridLayoutGroup);
  }

  /// Frees the content (no edges, no glide after release) and listens to the list's drags.
  void Start() override;

  /// End of a drag: starts the snap to the nearest cell and remembers it in snapTask.
  void OnEndDrag(const platform::ui::PointerEventData& data);
  /// Start of a drag: stops a running snap, so the finger is not fought.
  void OnBeginDrag(const platform::ui::PointerEventData& data);

  /// The cell a content at local x comes to rest on: -x / step rounded (halves to even), then
  /// limited to 0 .. cells - 1 (0 when there are no cells).
  static int SnapIndex(float x, float step, int cells);
  /// Cell width plus horizontal spacing of the content's grid, canvas units.
  float Step() const;
  /// Cells in the list: the content's active children.
  int CellCount() const;

 private:
  platform::Task CRSnap(platform::Vector2 newPos, float duration);
};

}  // namespace Tarquel
