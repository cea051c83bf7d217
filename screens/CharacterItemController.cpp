/*
 * Fills one list cell from a character's name and passes clicks on it to the scene's
 * CharacterManager. The text of charName doubles as the cell's key: the lock lookup, the click and
 * Name() read it back, so OnSetup must come before them.
 */
#include "screens/CharacterItemController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "screens/CharacterManager.h"
#include "screens/ViewManager.h"
#include "services/Preferences.h"

namespace Tarquel {

void CharacterItemController::Awake() {
  if (auto* button = gameObject().GetComponent<platform::ui::Button>()) {
    // The listener holds a checked reference, so a click after the cell is gone does nothing.
    platform::Ref<CharacterItemController> self(this);
    button->AddListener([self] {
      if (self) self->OnClick();
    });
  }
}

void CharacterItemController::OnSetup(const std::string& characterName) {
  // Set first, since HandleLockPanel at the end looks up the value stored under this text.
  charName->SetText(characterName);
  characterItemRoundImg->color = {1, 1, 1, 1};
  // Pictures are the interface's named resources; a headless run without them leaves it empty.
  const platform::ui::UiSystem* ui = runtime().Get<platform::ui::UiSystem>();
  characterImg->SetSprite(ui != nullptr && ui->HasPicture(characterName) ? characterName : std::string());
  HandleLockPanel();
}

void CharacterItemController::HandleLockPanel() {
  // A name with nothing stored reads as 0 and so counts as locked.
  if (Preferences(*this).GetInt(charName->text, 0) != 0) {
    blackPanelTrans->transform().SetAsFirstSibling();
  } else {
    blackPanelTrans->transform().SetAsLastSibling();
  }
}

void CharacterItemController::OnSelect() { characterItemRoundImg->color = {1, 1, 1, 1}; }

void CharacterItemController::OnDeselect() { characterItemRoundImg->color = {0, 1, 0, 1}; }

void CharacterItemController::OnClick() {
  ViewManager::Instance->PlayClickButtonSound();
  // The cells outlive the scene; between scenes there is no stand to show a character on.
  if (CharacterManager* stand = CharacterManager::Instance()) stand->OnSelectedCharacter(charName->text);
}

const std::string& CharacterItemController::Name() const { return charName->text; }

bool CharacterItemController::IsCovered() const {
  const platform::Transform& cover = blackPanelTrans->transform();
  // Among four siblings the cover lies on top at index 3; HandleLockPanel moves it to 0 when
  // unlocked.
  return cover.GetSiblingIndex() == cover.parent()->childCount() - 1;
}

}  // namespace Tarquel
