#pragma once
// Marks a panel or popup for the back key, in its layout: the element carrying it is the panel,
// open while active in the hierarchy (or while its screen says so); back presses its close button, as the player would, or,
// for a question that must be answered first (consent), takes the key and leaves it open.
//
//   "components": [{"type": "BackPanel", "closeButton": "closeBtn"}]
//   "components": [{"type": "BackPanel", "modal": true}]
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace Tarquel {

class BackPanel : public platform::ComponentT<BackPanel> {
 public:
  /// The button back presses; without one back does nothing to the panel (and goes no further).
  platform::Ref<platform::ui::Button> closeButton;
  bool modal = false;
  /// Set by the panel's screen when the panel stays active while closed (the home screen's
  /// settings columns slide away instead): then it is open only while this says so. Run-time
  /// state, never copied with the panel.
  std::function<bool()> isOpen;

  static void Describe(platform::Fields<BackPanel>& f) {
    f("closeButton", &BackPanel::closeButton)("modal", &BackPanel::modal);
  }

  /// Joins the back router of the run, once (a panel lives as long as its screen).
  void Awake() override;
};

}  // namespace Tarquel
