#pragma once
// The placement of an interface element inside its parent: anchors, pivot, position and size.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Button;
class Canvas;
class Graphic;

/// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right); the pivot is a
/// fraction of the element's own rectangle; positions and sizes are canvas units (the 720x1280
/// reference). The element's scale is its Transform's local scale (x and y), applied about the pivot.
/// Sibling order of the Transform is drawing order and hit order: later siblings are on top.
class RectTransform : public ComponentT<RectTransform> {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// From the anchor reference point (the anchors blended by the pivot) to the pivot.
  Vector2 anchoredPosition{0, 0};
  /// Size minus the span of the anchors: the size itself when both anchors meet.
  Vector2 sizeDelta{100, 100};
  /// Laid out against the whole screen instead of the parent (backgrounds under a notch).
  bool fullScreen = false;

  Vector3 localScale() const { return transform().localScale(); }
  void SetLocalScale(const Vector3& s) { transform().SetLocalScale(s); }
  void SetAnchoredPosition(Vector2 p) { anchoredPosition = p; }
  /// Both anchors at `anchor`, with the pivot there too (a corner, an edge's middle, the centre).
  void SetAnchor(Vector2 anchor) { anchorMin = anchorMax = pivot = anchor; }

  // Results of the owning canvas's last layout pass. Valid only while activeInHierarchy.
  /// The element's rectangle in its parent's layout space (before any scale).
  const Rect& rect() const { return rect_; }
  /// The element's rectangle in canvas units, after every scale on the way down.
  const Rect& worldRect() const { return worldRect_; }
  /// From this element's layout space to canvas units.
  const Placement2D& placement() const { return placement_; }
  /// Canvas units outside which nothing of this element is drawn or hit (scroll viewports clip).
  const Rect& clipRect() const { return clip_; }
  /// Product of the opacities of the groups above it, this one included.
  float groupAlpha() const { return alpha_; }
  /// False when a group above it is not interactable.
  bool groupInteractable() const { return interactable_; }
  bool groupBlocksRaycasts() const { return blocks_; }
  Canvas* canvas() const { return canvas_; }
  /// The element's graphic (image or text), if it has one; cached by the layout pass.
  Graphic* graphic() const { return graphic_; }

  /// The nearest RectTransform above this one, or none at the canvas root.
  RectTransform* parentRect() const;

 private:
  friend class Canvas;
  Rect rect_{}, worldRect_{}, clip_{};
  Placement2D placement_{};
  float alpha_ = 1;
  bool interactable_ = true, blocks_ = true;
  Canvas* canvas_ = nullptr;
  Graphic* graphic_ = nullptr;
};

/// Anchor points by name, for code and layouts alike.
namespace Anchor {
inline constexpr Vector2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
inline constexpr Vector2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vector2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
}  // namespace Anchor

}  // namespace platform::ui
