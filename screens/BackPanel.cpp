/*
 * Enters its element in the back router's shared panel list on waking; without a RectTransform it
 * is left out.
 */
#include "screens/BackPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackRouter.h"

namespace Tarquel {

void BackPanel::Awake() {
  auto* root = gameObject().GetComponent<platform::ui::RectTransform>();
  if (root == nullptr) return;
  BackRouter::AddLayoutPanel(*root, platform::Ref<BackPanel>(this));
}

}  // namespace Tarquel
