/*
 * Keeps the canvases in one list, sorted as they are drawn, and runs pointer input, clicks by
 * name, reports and drawing over it. ProcessPointer, FindActive and Report lay the canvases out
 * first, because the draw lists and rectangles they read come from the last layout; HitTest does
 * no layout and relies on its caller for that. Pointer and script clicks pass the same tests,
 * HitTest, EnclosingButton and Clickable, before Button::Invoke runs the handlers.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace platform::ui {

namespace {
// Canvas units the pointer must travel along a list's axis before a press becomes a drag.
constexpr float kDragThreshold = 12.0f;

// Climbs from the element through its parents. A switched-off list is passed over, so the drag
// goes to the next list outside it.
ScrollRect* EnclosingScroll(RectTransform* element) {
  for (GameObject* o = element ? &element->gameObject() : nullptr; o != nullptr; o = o->parent())
    if (auto* s = o->GetComponent<ScrollRect>(); s != nullptr && s->isActiveAndEnabled()) return s;
  return nullptr;
}
}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}
UiSystem::~UiSystem() {
  // A canvas may outlive the system, so its back pointer is cleared here rather than left
  // dangling.
  for (Canvas* c : canvases_) c->system_ = nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // A canvas listed twice would be laid out, hit-tested and drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // Kept sorted by order, later arrivals after earlier ones of the same order: the list is the
  // drawing order, and the hit test walks it backwards.
  auto at = std::upper_bound(canvases_.begin(), canvases_.end(), canvas.sortingOrder,
                             [](int order, const Canvas* c) { return order < c->sortingOrder; });
  // With orders 0, 10, 10 in the list, a new 10 goes to the end and a new 5 to index 1. The order
  // is read only on insertion: a later change of sortingOrder does not move the canvas in this
  // list.
  canvases_.insert(at, &canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UiSystem::LayoutAll(bool visual) {
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled()) c->Layout(visual);
}

RectTransform* UiSystem::HitTest(Vector2 screenPixels) {
  // Later canvases are drawn over earlier ones, and within one, later entries over earlier.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas& canvas = **it;
    if (!canvas.isActiveAndEnabled()) continue;
    // Each canvas has its own scale, so the point is converted anew for each before it is compared
    // with rectangles in canvas units.
    const Vector2 p = canvas.ScreenToCanvas(screenPixels);
    const auto& list = canvas.drawList();
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
      RectTransform* r = *e;
      Graphic* g = r->graphic();
      // An element failing one of these tests lets the pointer through to whatever lies beneath
      // it.
      if (g == nullptr || !g->enabled() || !g->raycastTarget || !r->groupBlocksRaycasts()) continue;
      // The clip test keeps the cut-off part of an element, such as a row scrolled out of its
      // list, from being hit.
      if (r->worldRect().Contains(p) && r->clipRect().Contains(p)) return r;
    }
  }
  return nullptr;
}

// Asks only whether the button is enabled, not whether it is interactable: a button that is not
// interactable still ends the search, so a press on it does not fall to a button further out.
// Clickable makes the stricter test.
Button* UiSystem::EnclosingButton(RectTransform* element) {
  for (GameObject* o = element ? &element->gameObject() : nullptr; o != nullptr; o = o->parent())
    if (auto* b = o->GetComponent<Button>(); b != nullptr && b->enabled()) return b;
  return nullptr;
}

namespace {
bool Clickable(Button* b) {
  if (b == nullptr || !b->interactable || !b->isActiveAndEnabled()) return false;
  auto* r = b->gameObject().GetComponent<RectTransform>();
  // A button without a RectTransform has no group that could switch it off.
  return r == nullptr || r->groupInteractable();
}
}  // namespace

// Changes only the look; which button is tracked stays in pressed_. Null is accepted, so callers
// can pass an expired reference's pointer.
void UiSystem::SetPressed(Button* button, bool look) {
  if (button != nullptr) button->pressed_ = look;
}

void UiSystem::ProcessPointer() {
  const uint64_t frame = runtime_.time().frameCount();
  // Later calls in the same frame return here, so one press is routed once. routedFrame_ starts at
  // the largest value, which lets frame 0 through.
  if (frame == routedFrame_) return;
  routedFrame_ = frame;
  LayoutAll(false);

  const Input& in = runtime_.input();
  const Vector2 pos = in.pointerPosition();
  RectTransform* hit = HitTest(pos);
  pointerOver_ = hit != nullptr;

  if (in.GetPointerDown()) {
    SetPressed(pressed_.get(), false);
    Button* b = EnclosingButton(hit);
    // The list is looked up apart from the button, so a drag can begin on a button, on one that is
    // switched off or on a plain element.
    pressed_ = Clickable(b) ? b : nullptr;
    dragScroll_ = EnclosingScroll(hit);
    dragging_ = false;
    pressPosition_ = lastPosition_ = pos;
  }

  // The frame of the release counts too, so its movement reaches the list before EndDrag.
  const bool tracking = in.GetPointer() || in.GetPointerDown() || in.GetPointerUp();
  if (ScrollRect* scroll = dragScroll_.get(); scroll != nullptr && tracking) {
    const Canvas* canvas = CanvasOf(scroll->gameObject().GetComponent<RectTransform>());
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    PointerEventData data{pos, pressPosition_, pos - lastPosition_};
    if (!dragging_) {
      // Dividing by the scale makes the threshold the same length on every canvas: at scale 2, 12
      // units are 24 pixels.
      const Vector2 moved = (pos - pressPosition_) / s;
      // Movement across the list's axis counts for nothing, so a sideways slip on a vertical list
      // still clicks. For a list with both axes the two are added: 7 and 6 make 13, a drag.
      const float along = (scroll->horizontal ? std::abs(moved.x) : 0.0f) + (scroll->vertical ? std::abs(moved.y) : 0.0f);
      if (along >= kDragThreshold) {
        // A drag takes the press away from the button it began on.
        dragging_ = true;
        SetPressed(pressed_.get(), false);
        pressed_ = nullptr;
        scroll->BeginDrag(data);
        // The first step covers the whole way since the press, so the list catches up with the
        // pointer. Pressed at y 100, then at 110 and 126 with scale 2: 5 units wait, 13 start the
        // drag, and the delta becomes 26 pixels instead of 16.
        data.delta = pos - pressPosition_;
      }
    }
    if (dragging_ && scroll->IsAlive()) scroll->Drag(data, data.delta / s, runtime_.time().unscaledDeltaTime());
  }
  lastPosition_ = pos;

  // Sliding off the button only lifts its look. pressed_ is kept, so sliding back presses it again
  // and a release there still clicks.
  if (Button* b = pressed_.get()) SetPressed(b, EnclosingButton(hit) == b && !in.GetPointerUp());

  if (in.GetPointerUp()) {
    if (ScrollRect* scroll = dragScroll_.get(); scroll != nullptr && dragging_)
      scroll->EndDrag(PointerEventData{pos, pressPosition_, {0, 0}});
    // The press is forgotten before Invoke, so a handler finds none under way. After a drag b is
    // null and nothing is clicked.
    Button* b = pressed_.get();
    SetPressed(b, false);
    pressed_ = nullptr;
    dragScroll_ = nullptr;
    dragging_ = false;
    // Tested again because the button may have been switched off since the press.
    if (b != nullptr && EnclosingButton(hit) == b && Clickable(b)) b->Invoke();
  }
}

Canvas* UiSystem::CanvasOf(RectTransform* element) const { return element ? element->canvas() : nullptr; }

RectTransform* UiSystem::FindActive(std::string_view name) {
  LayoutAll(false);
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled()) continue;
    for (RectTransform* r : c->drawList())
      if (r->gameObject().name() == name) return r;
  }
  return nullptr;
}

UiSystem::ClickResult UiSystem::TryClick(std::string_view name) {
  RectTransform* target = FindActive(name);
  if (target == nullptr) return ClickResult::NotFound;
  Button* wanted = EnclosingButton(target);
  if (wanted == nullptr) return ClickResult::NoButton;
  const Canvas* canvas = target->canvas();
  const Vector2 size = canvas->size();
  if (!Rect{0, 0, size.x, size.y}.Contains(target->worldRect().center())) return ClickResult::Offscreen;
  const Vector2 center = canvas->CanvasToScreen(target->worldRect().center());
  // Buttons are compared, not elements, so a button's own label over the centre does not cover it.
  // Hitting nothing at all also gives Covered.
  if (EnclosingButton(HitTest(center)) != wanted) return ClickResult::Covered;
  if (!Clickable(wanted)) return ClickResult::NotInteractable;
  wanted->Invoke();
  return ClickResult::Clicked;
}

void UiSystem::Report(nlohmann::json& screens) {
  LayoutAll(false);
  screens = nlohmann::json::array();
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled()) continue;
    for (RectTransform* r : c->drawList()) {
      nlohmann::json e = {{"name", r->gameObject().name()}};
      if (auto* t = r->gameObject().GetComponent<Text>(); t != nullptr && t->enabled()) e["text"] = t->text;
      if (auto* b = r->gameObject().GetComponent<Button>(); b != nullptr && b->enabled())
        e["interactable"] = b->interactable && r->groupInteractable();
      if (r->groupAlpha() < 1.0f) e["alpha"] = std::round(r->groupAlpha() * 1000.0f) / 1000.0f;
      screens.push_back(std::move(e));
    }
  }
}

void UiSystem::AddPicture(const std::string& name, unsigned texture) {
  // Remembered even without a renderer: InitGraphics hands over all the pictures named so far,
  // also after ShutdownGraphics.
  pictures_[name] = texture;
  if (renderer_) renderer_->SetPicture(name, texture);
}

bool UiSystem::HasPicture(std::string_view name) const { return pictures_.contains(std::string(name)); }

Status UiSystem::InitGraphics(const std::string& fontFolder) {
  auto renderer = UiRenderer::Create(IconSet::Of(runtime_), fontFolder, glyphCache_);
  if (!renderer) return renderer.error();
  renderer_ = std::move(renderer.value());
  for (const auto& [name, texture] : pictures_) renderer_->SetPicture(name, texture);
  return {};
}

void UiSystem::Render(glm::ivec2 pixels) {
  if (!renderer_) return;
  LayoutAll(true);
  renderer_->Begin(pixels);
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled()) renderer_->DrawCanvas(*c);
  renderer_->End();
}

void UiSystem::ShutdownGraphics() { renderer_.reset(); }

int UiSystem::lastQuadCount() const { return renderer_ ? renderer_->lastQuadCount() : 0; }
int UiSystem::lastDrawCalls() const { return renderer_ ? renderer_->lastDrawCalls() : 0; }

}  // namespace platform::ui
