#pragma once
// The character screen: top bar with the coin balance, the list of characters, unlock, select
// and back. For now it slides in and returns home; the cells and the unlock flow join with the
// character selection itself.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class CharacterViewController : public platform::ComponentT<CharacterViewController> {
 public:
  platform::Ref<platform::ui::RectTransform> topBarTrans;
  platform::Ref<platform::ui::Text> totalCoinsTxt;
  platform::Ref<platform::ui::ScrollRect> characterItemScroll;
  platform::Ref<platform::GameObject> unlockBtn;
  platform::Ref<platform::ui::Text> unlockPriceTxt;
  platform::Ref<platform::GameObject> selectBtn;
  /// A list cell kept inactive in the layout and copied once per character.
  platform::Ref<platform::GameObject> characterItemTemplate;

  static void Describe(platform::Fields<CharacterViewController>& f);

  /// Called by the screen manager each time it activates the screen.
  void OnShow();
  void OnDisable() override;

  void SelectBtn();
  void BackBtn();
};

}  // namespace Tarquel
