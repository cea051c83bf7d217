#include "platform/ui/RectTransform.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

RectTransform* RectTransform::parentRect() const {
  for (GameObject* o = gameObject().parent(); o != nullptr; o = o->parent())
    if (auto* r = o->GetComponent<RectTransform>()) return r;
  return nullptr;
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Button::Invoke() {
  // Copied: a handler may change the list (or destroy this button) while it runs.
  const auto handlers = onClick;
  for (const auto& handler : handlers)
    if (handler) handler();
}

}  // namespace platform::ui
