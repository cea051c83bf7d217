#pragma once
// Places the active children of its element in cells of one size, in sibling order.
#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

class GridLayoutGroup : public ComponentT<GridLayoutGroup> {
 public:
  enum class Constraint {
    Flexible,          ///< as many columns as fit the width
    FixedColumnCount,  ///< rows grow downwards
    FixedRowCount,     ///< columns grow to the right: a horizontal list with one row
  };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Padding padding;
  Constraint constraint = Constraint::FixedRowCount;
  int constraintCount = 1;
  /// Sizes the element to hold every cell (what a scroll list's content needs).
  bool fitContent = true;

  /// Sets the children's anchors (top-left), sizes and positions; `parentSize` is the size of
  /// the element's own parent, needed to size the element when `fitContent`.
  void Arrange(RectTransform& self, Vector2 parentSize) const;
};

}  // namespace platform::ui
