#pragma once
// One cell of the environment panel: a theme that can be chosen, or bought first.
//
// The cell holds the select control first, then the lock panel and the unlock button as siblings.
// While the theme is locked the lock panel always lies over the select control; its place in the
// drawing order decides whether it also covers the unlock button (last place: covered, the balance
// is short) or lies beneath it (place 1: the button can be pressed).
#include <cstdint>
#include <string>

#include "gameplay/LevelConfig.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class EnvironmentItemController : public platform::ComponentT<EnvironmentItemController> {
 public:
  Tarquel::EnvironmentType environmentType = GREEN;
  /// Coins; 0 makes the theme free (owned from its first set-up).
  int32_t unlockPrice = 500;
  platform::Ref<platform::ui::RectTransform> lockPanelTrans;
  platform::Ref<platform::ui::RectTransform> unlockBtnTrans;
  platform::Ref<platform::GameObject> lockPanel;
  platform::Ref<platform::ui::Text> unlockPriceTxt;

  static void Describe(platform::Fields<EnvironmentItemController>& f) {
    f("environmentType", &EnvironmentItemController::environmentType)(
        "unlockPrice", &EnvironmentItemController::unlockPrice)("lockPanelTrans",
                                                                &EnvironmentItemController::lockPanelTrans)(
        "unlockBtnTrans", &EnvironmentItemController::unlockBtnTrans)("lockPanel", &EnvironmentItemController::lockPanel)(
        "unlockPriceTxt", &EnvironmentItemController::unlockPriceTxt);
    f.Handler("UnlockBtn", &EnvironmentItemController::UnlockBtn);
    f.Handler("SelectBtn", &EnvironmentItemController::SelectBtn);
  }

  /// The theme's store key: its member name ("GREEN", ...).
  std::string Key() const;
  /// True when the value stored under the key is 1.
  bool IsUnlocked() const;

  /// Called by the panel at every showing: creates the stored flag on the first set-up (1 when
  /// free, else 0; an existing value is never rewritten), then hides the lock of an owned theme, or
  /// shows the price and starts following the balance.
  void OnSetup();
  /// Buys the theme: the price leaves the balance and the ownership is written to disk at once.
  /// Nothing happens for an owned theme or a balance that does not cover the price.
  void UnlockBtn();
  /// Makes the theme current and loads "Ingame" after 0.2 s (an owned theme only).
  void SelectBtn();

 private:
  /// Every frame while the cell is shown and locked: covers the unlock button exactly while the
  /// balance is below the price.
  platform::Task CRCheckAndEnableUnLockBtn();
};

}  // namespace Tarquel
