#pragma once
// The environment panel of the home screen: the list of themes that opens after the play button's
// exit animation. Choosing a theme starts the level in it; the close button brings the home screen's
// buttons back.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "screens/EnvironmentItemController.h"

namespace Tarquel {

class EnvironmentViewController : public platform::ComponentT<EnvironmentViewController> {
 public:
  /// Anchored y the list waits at while the panel is hidden; it slides to 0 when shown.
  static constexpr float kHiddenY = 1200.0f;

  /// The scrolling list of cells; it slides in when the panel is shown.
  platform::Ref<platform::ui::RectTransform> itemsScrollViewTrans;
  /// The cells, gathered at the first showing (runtime state, not authored).
  std::vector<platform::Ref<EnvironmentItemController>> environmentItemControls;

  static void Describe(platform::Fields<EnvironmentViewController>& f) {
    f("itemsScrollViewTrans", &EnvironmentViewController::itemsScrollViewTrans);
    f.Handler("CloseEnvironmentViewBtn", &EnvironmentViewController::CloseEnvironmentViewBtn);
  }

  /// Called by the home screen right after activating the panel: slides the list in over 0.75 s
  /// and sets every cell up.
  void OnShow();
  /// Puts the list back at kHiddenY, so the next showing slides in again.
  void OnDisable() override;
  /// The close button: click sound, the home screen's buttons come back, the panel hides.
  void CloseEnvironmentViewBtn();

  /// Under "environmentPanel": every cell's theme, lock state and lock panel's sibling place.
  void WriteReport(nlohmann::json& state) const override;
};

}  // namespace Tarquel
