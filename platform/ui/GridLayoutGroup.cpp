/*
 * Arranges an element's active children in a grid of equal cells. Arrange counts them, derives
 * columns and rows from the constraint, may resize the element to fit, then anchors and places
 * each child. The count and the placement must skip the same children, or cells would fall outside
 * the computed size.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void GridLayoutGroup::Arrange(RectTransform& self, Vector2 parentSize) const {
  int n = 0;
  for (const auto& child : self.gameObject().children())
    if (child->activeSelf() && child->GetComponent<RectTransform>() != nullptr) ++n;
  const Vector2 step = cellSize + spacing;

  int columns = 1, rows = 1;
  // A count of 0 or less is treated as 1, which keeps the divisions below defined.
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedRowCount:
      rows = count;
      // Division rounded up: 7 children in 2 rows give (7 + 1) / 2 = 4 columns. With no children
      // one column remains.
      columns = std::max(1, (n + rows - 1) / rows);
      break;
    case Constraint::FixedColumnCount:
      columns = count;
      rows = std::max(1, (n + columns - 1) / columns);
      break;
    case Constraint::Flexible: {
      const float width = self.rect().width - padding.left - padding.right;
      // The last column needs no gap after it, so one spacing is added to the width: 320 wide with
      // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns.
      columns = std::max(1, static_cast<int>(std::floor((width + spacing.x) / step.x)));
      rows = std::max(1, (n + columns - 1) / columns);
      break;
    }
  }

  if (fitContent) {
    const Vector2 span = self.anchorMax - self.anchorMin;
    const float w = padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    const float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // sizeDelta is what the element adds to its anchors' span of the parent, so that span is
    // subtracted. The axis whose cell count is fixed keeps its own size.
    if (constraint != Constraint::FixedColumnCount) self.sizeDelta.x = w - span.x * parentSize.x;
    if (constraint != Constraint::FixedRowCount) self.sizeDelta.y = h - span.y * parentSize.y;
  }

  int i = 0;
  for (const auto& child : self.gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* cell = child->GetComponent<RectTransform>();
    if (cell == nullptr) continue;
    // A fixed row count fills each column top to bottom, so one row reads left to right.
    const int col = constraint == Constraint::FixedRowCount ? i / rows : i % columns;
    const int row = constraint == Constraint::FixedRowCount ? i % rows : i / columns;
    ++i;
    RectTransform& c = *cell;
    c.anchorMin = c.anchorMax = Anchor::TopLeft;
    c.sizeDelta = cellSize;
    // The position is that of the child's pivot, measured from the top-left corner with y up,
    // hence the minus sign. With padding 10, cells 100, gaps 10 and a centred pivot, column 1 lies
    // at x = 10 + 110 + 50 = 170.
    c.anchoredPosition = {padding.left + col * step.x + c.pivot.x * cellSize.x,
                          -(padding.top + row * step.y + (1 - c.pivot.y) * cellSize.y)};
  }
}

}  // namespace platform::ui
