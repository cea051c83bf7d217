#pragma once
// The character screen: top bar with the coin balance and the back button, the list of character
// cells, and the unlock (with the price) and select buttons for the character on the stand.
//
// The screen lives on the long-lived interface object: its cells are made on the first visit and
// kept, one per character name; the character on show belongs to the scene and is set afresh on
// every visit.
#include <map>
#include <string>

#include "gameplay/CharacterController.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/CharacterItemController.h"

namespace Tarquel {

class CharacterViewController : public platform::ComponentT<CharacterViewController> {
 public:
  platform::Ref<platform::ui::RectTransform> topBarTrans;
  platform::Ref<platform::ui::Text> totalCoinsTxt;
  platform::Ref<platform::ui::ScrollRect> characterItemScroll;
  platform::Ref<platform::GameObject> unlockBtn;
  platform::Ref<platform::ui::Text> unlockPriceTxt;
  platform::Ref<platform::GameObject> selectBtn;
  /// A list cell kept inactive in the layout and copied once per character name.
  platform::Ref<platform::GameObject> characterItemTemplate;
  /// Character name to its cell (runtime state: made on the first visit, kept for the run).
  std::map<std::string, platform::Ref<CharacterItemController>> dicCharacterItemControl;
  /// The copy on the stand (runtime state, belongs to the scene).
  platform::Ref<CharacterController> currentCharControl;

  static void Describe(platform::Fields<CharacterViewController>& f);

  /// Called by the screen manager each time it activates the screen: the top bar slides in.
  void OnShow();
  /// Puts the top bar back up, ready to slide in again.
  void OnDisable() override;
  /// Shows the balance.
  void Update() override;

  /// Makes the cell of `charName` unless one exists (two characters of one name share a cell).
  void CreateCharacterItem(const std::string& charName);
  /// Marks `charControl`'s cell, makes it the current character and sets the two buttons from its
  /// ownership and the balance.
  void HandleOnSelectCharacterItem(CharacterController& charControl);

  /// Buys the current character (only when it is locked and the balance covers its price).
  void UnlockBtn();
  /// Stores the current character as the selection (only an owned one) and returns home.
  void SelectBtn();
  /// Returns home; the selection is not changed.
  void BackBtn();

  /// Under "characterScreen": the current character, the cells, the buttons and the list's position.
  void WriteReport(nlohmann::json& state) const override;

 private:
  CharacterItemController* CellOf(const std::string& name) const;
};

}  // namespace Tarquel
