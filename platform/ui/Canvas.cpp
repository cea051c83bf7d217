/*
 * Turns the object tree below a canvas into drawList_, a flat list in drawing order whose elements
 * carry their rectangle, placement, clip, opacity and pointer flags. Layout takes the screen size
 * and the safe area, and LayoutChildren walks the tree depth first, handing inherited state down
 * as arguments. Lengths are in canvas units with y up, so pixels are divided by scaleFactor()
 * first. Results are stored in the elements and hold until the next pass.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

void Canvas::Awake() {
  drawList_.reserve(512);
  // May be null; the canvas then still lays out but handles no pointer.
  system_ = runtime().Get<UiSystem>();
  if (system_ != nullptr) system_->AddCanvas(*this);
}

void Canvas::OnDestroy() {
  if (system_ != nullptr) system_->RemoveCanvas(*this);
  system_ = nullptr;
}

void Canvas::Update() {
  if (system_ != nullptr) system_->ProcessPointer();
}

float Canvas::scaleFactor() const {
  const glm::ivec2 screen = gameObject().scene().runtime().input().screenSize();
  // The smaller ratio keeps the whole reference visible: a 1440x1280 screen against 720x1280 gives
  // min(2, 1) = 1, so size() is 1440 units wide.
  const float s = std::min(static_cast<float>(screen.x) / referenceResolution.x,
                           static_cast<float>(screen.y) / referenceResolution.y);
  // A screen of zero size would give 0, which size() and safeRect() divide by.
  return s > 0 ? s : 1.0f;
}

Vector2 Canvas::size() const {
  const glm::ivec2 screen = gameObject().scene().runtime().input().screenSize();
  return Vector2(screen) / scaleFactor();
}

Rect Canvas::safeRect() const {
  const float s = scaleFactor();
  const Vector2 full = size();
  const SafeArea device = DeviceSafeArea(gameObject().scene().runtime().input().screenSize());
  // The larger inset wins on each side, they are not added: at scale 2, 20 and 60 pixels give 30
  // units.
  const float left = std::max(safeArea.left, device.left) / s, right = std::max(safeArea.right, device.right) / s;
  const float top = std::max(safeArea.top, device.top) / s, bottom = std::max(safeArea.bottom, device.bottom) / s;
  return {left, bottom, std::max(0.0f, full.x - left - right), std::max(0.0f, full.y - top - bottom)};
}

void Canvas::Layout(bool visual) {
  drawList_.clear();
  const Vector2 full = size();
  // Children start inside the safe area but are clipped to the whole screen, so that full-screen
  // elements can reach its edges.
  LayoutChildren(gameObject(), safeRect(), Placement2D{}, Rect{0, 0, full.x, full.y}, 1.0f, true, true, visual);
}

namespace {

Rect ChildRect(const RectTransform& r, const Rect& parent) {
  const Vector2 pmin = parent.min(), psize = parent.size();
  const Vector2 amin = pmin + r.anchorMin * psize;
  const Vector2 amax = pmin + r.anchorMax * psize;
  const Vector2 size = (amax - amin) + r.sizeDelta;
  const Vector2 pivotAt = amin + (amax - amin) * r.pivot + r.anchoredPosition;
  const Vector2 min = pivotAt - r.pivot * size;
  return {min.x, min.y, size.x, size.y};
}

// The whole screen in the layout space of an element placed by `p` (the inverse placement).
Rect InverseRect(const Placement2D& p, const Rect& screen) {
  // A zero scale has no inverse and would divide by zero.
  if (p.scale.x == 0 || p.scale.y == 0) return screen;
  const Vector2 a = (screen.min() - p.offset) / p.scale, b = (screen.max() - p.offset) / p.scale;
  // A negative scale swaps the corners, so they are sorted again.
  return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

}  // namespace

void Canvas::LayoutChildren(GameObject& object, const Rect& parentRect, const Placement2D& parentPlacement,
                            const Rect& clip, float alpha, bool interactable, bool blocks, bool visual) {
  for (const auto& childPtr : object.children()) {
    GameObject& child = *childPtr;
    if (!child.activeInHierarchy()) continue;
    auto* r = child.GetComponent<RectTransform>();
    if (r == nullptr) {
      // A plain object groups elements without placing them.
      LayoutChildren(child, parentRect, parentPlacement, clip, alpha, interactable, blocks, visual);
      continue;
    }
    const Vector2 full = size();
    const Rect against = r->fullScreen ? InverseRect(parentPlacement, Rect{0, 0, full.x, full.y}) : parentRect;
    Rect local = ChildRect(*r, against);
    if (auto* grid = child.GetComponent<GridLayoutGroup>(); grid != nullptr && grid->enabled()) {
      // Arranged before the element is placed, so that a grid sized by its cells is placed at its new size.
      r->rect_ = local;
      grid->Arrange(*r, against.size());
      local = ChildRect(*r, against);
    }
    const Vector3 s3 = child.transform().localScale();
    const Vector2 pivotAt = local.min() + r->pivot * local.size();
    // Scaling lives in the placement alone; `local` stays unscaled, which is why children are laid
    // against it and not against worldRect_.
    Placement2D placement = parentPlacement.Then(Placement2D::ScaleAbout(pivotAt, {s3.x, s3.y}));
    auto* button = child.GetComponent<Button>();
    if (visual && button != nullptr && button->isPressed())
      placement = placement.Then(Placement2D::ScaleAbout(local.center(), Vector2(button->pressedScale)));

    float a = alpha;
    bool inter = interactable, block = blocks;
    // Opacities multiply (0.5 inside 0.5 gives 0.25), while the flags can only be turned off on
    // the way down: a nested group cannot switch back on what an outer one disabled.
    if (auto* group = child.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
      a *= group->alpha;
      inter = inter && group->interactable;
      block = block && group->blocksRaycasts;
    }
    r->rect_ = local;
    r->placement_ = placement;
    r->worldRect_ = placement.Apply(local);
    r->clip_ = clip;
    r->alpha_ = a;
    r->interactable_ = inter;
    r->blocks_ = block;
    r->canvas_ = this;
    r->graphic_ = child.GetComponent<Graphic>();
    // Added before the recursion, so that a parent is drawn under its children.
    drawList_.push_back(r);

    Rect childClip = clip;
    // Only the children get the narrower clip; the scroll element keeps its own. Nested scroll
    // areas intersect.
    if (auto* scroll = child.GetComponent<ScrollRect>(); scroll != nullptr && scroll->enabled())
      childClip = clip.Intersect(r->worldRect_);
    LayoutChildren(child, local, placement, childClip, a, inter, block, visual);
  }
}

}  // namespace platform::ui
