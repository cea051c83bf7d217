#pragma once
// The root of an interface: lays its elements out at a reference size scaled to the screen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;
class UiSystem;

/// The canvas's object is the root of the interface: its children are laid against the safe area.
/// The reference size fits inside any screen; the canvas grows along the longer side, so a
/// portrait layout stays whole in a landscape window and anchors reach the real edges.
class Canvas : public ComponentT<Canvas> {
 public:
  using SafeArea = platform::ui::SafeArea;

  Vector2 referenceResolution{720, 1280};
  /// Screen pixels kept clear at least; the device's own insets (DeviceSafeArea) apply where larger.
  SafeArea safeArea;
  /// Canvases of a higher order are drawn over lower ones and take the pointer first; equal orders
  /// keep the order in which they woke. Read when the canvas wakes.
  int sortingOrder = 0;

  void Awake() override;
  void OnDestroy() override;
  /// Routes the pointer through the interface system once per frame.
  void Update() override;

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The whole screen in canvas units.
  Vector2 size() const;
  /// The safe part of the screen in canvas units: clear of `safeArea` and of the device's insets.
  Rect safeRect() const;
  Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / scaleFactor(); }
  Vector2 CanvasToScreen(Vector2 units) const { return units * scaleFactor(); }

  /// Recomputes every active element's rectangle. `visual` adds the pressed look of buttons,
  /// which drawing shows and hit-testing ignores (a shrinking button must not slip away).
  void Layout(bool visual = false);
  /// Active elements in drawing order (parents before children, earlier siblings first), as of
  /// the last layout pass.
  const std::vector<RectTransform*>& drawList() const { return drawList_; }

 private:
  friend class UiSystem;
  void LayoutChildren(GameObject& object, const Rect& parentRect, const Placement2D& parentPlacement,
                      const Rect& clip, float alpha, bool interactable, bool blocks, bool visual);

  std::vector<RectTransform*> drawList_;
  UiSystem* system_ = nullptr;
};

}  // namespace platform::ui
