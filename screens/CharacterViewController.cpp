/*
 * Runs the character shop: it makes one list cell per character name, follows the choice of a
 * character and lets the player buy or wear it. A cell has to exist before its character can be
 * chosen, because HandleOnSelectCharacterItem works by walking the map that CreateCharacterItem
 * fills. That choice sets currentCharControl, which UnlockBtn and SelectBtn then act on. Ownership
 * is read from the preference store under the character's name, while the worn character is saved
 * by its sequence number.
 */
#include "screens/CharacterViewController.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "screens/ScrollviewSnap.h"
#include "screens/ViewManager.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

void CharacterViewController::Describe(platform::Fields<CharacterViewController>& f) {
  f("topBarTrans", &CharacterViewController::topBarTrans)("totalCoinsTxt", &CharacterViewController::totalCoinsTxt)("characterItemScroll", &CharacterViewController::characterItemScroll)("unlockBtn", &CharacterViewController::unlockBtn)("unlockPriceTxt", &CharacterViewController::unlockPriceTxt)("selectBtn", &CharacterViewController::selectBtn)("characterItemTemplate", &CharacterViewController::characterItemTemplate);
  f.Handler("UnlockBtn", &CharacterViewController::UnlockBtn);
  f.Handler("SelectBtn", &CharacterViewController::SelectBtn);
  f.Handler("BackBtn", &CharacterViewController::BackBtn);
}

// The slide starts from wherever the bar is now, so it is only visible if OnDisable has lifted the
// bar since the last showing. Only y changes, from 150 to 0 in half a second.
void CharacterViewController::OnShow() {
  ViewManager::Instance->MoveRect(topBarTrans.get(), topBarTrans->anchoredPosition,
                                  {topBarTrans->anchoredPosition.x, 0}, 0.5f);
}

void CharacterViewController::OnDisable() {
  topBarTrans->anchoredPosition = {topBarTrans->anchoredPosition.x, 150};
}

void CharacterViewController::Update() {
  // Scenes built for a test may have no hub; the game's scenes always have one.
  if (ServicesManager* hub = ServicesManager::Instance())
    totalCoinsTxt->SetText(std::to_string(hub->CoinManager().TotalCoins()));
}

// The map keeps cells between visits, so a repeated call for a known name leaves the list as it
// is.
void CharacterViewController::CreateCharacterItem(const std::string& charName) {
  if (dicCharacterItemControl.contains(charName)) return;
  platform::Transform& content = characterItemScroll->content->transform();
  platform::GameObject& copy = runtime().Instantiate(*characterItemTemplate, &content);
  copy.SetName("characterItem_" + charName);
  copy.transform().SetLocalScale({1, 1, 1});
  // The template is kept inactive, so its copy has to be switched on to appear in the list.
  copy.SetActive(true);
  CharacterItemController& cell = *copy.GetComponent<CharacterItemController>();
  cell.OnSetup(charName);
  dicCharacterItemControl.emplace(charName, &cell);
}

// Exactly one of three button states results. With a price of 500, an owned character shows select
// alone, a locked one with a balance of 500 shows unlock alone, and a locked one with 499 shows
// neither. A character whose name has no live cell changes neither the current character nor the
// buttons.
void CharacterViewController::HandleOnSelectCharacterItem(CharacterController& charControl) {
  const platform::PreferenceStore& store = Preferences(*this);
  for (const auto& [name, ref] : dicCharacterItemControl) {
    CharacterItemController* cell = ref.get();
    if (cell == nullptr) continue;
    if (name != charControl.CharacterName()) {
      cell->OnDeselect();
      continue;
    }
    cell->OnSelect();
    currentCharControl = &charControl;
    // A name that was never stored reads as 0, which means locked.
    const bool owned = store.GetInt(name, 0) == 1;
    const bool affordable = ServicesManager::Instance()->CoinManager().TotalCoins() >= charControl.CharacterPrice();
    selectBtn->SetActive(owned);
    unlockBtn->SetActive(!owned && affordable);
    // The price text is rewritten only when its button appears, so otherwise it keeps the last
    // price shown.
    if (!owned && affordable) unlockPriceTxt->SetText(std::to_string(charControl.CharacterPrice()));
  }
}

void CharacterViewController::UnlockBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  CharacterController* character = currentCharControl.get();
  if (character == nullptr) return;
  // The button is shown only while the balance covers the price, but a second press in the frame
  // of a purchase (or a script) could still reach it: a purchase needs coins the player owns.
  const CoinManager& coins = ServicesManager::Instance()->CoinManager();
  if (character->IsUnlocked() || coins.StoredTotalCoins() < character->CharacterPrice()) {
    // Selecting the same character again brings both buttons back in line with its ownership and
    // the balance.
    HandleOnSelectCharacterItem(*character);
    return;
  }
  character->Unlock();
  // The selection is not run again after a purchase, so the buttons and the cell's lock are
  // updated here by hand.
  unlockBtn->SetActive(false);
  selectBtn->SetActive(true);
  if (CharacterItemController* cell = CellOf(character->CharacterName())) cell->HandleLockPanel();
}

void CharacterViewController::SelectBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  CharacterController* character = currentCharControl.get();
  // Only an owned character can be worn; the button is hidden for the others.
  if (character == nullptr || !character->IsUnlocked()) return;
  ServicesManager::Instance()->CharacterContainer().SetSelectedCharacterIndex(character->SequenceNumber());
  ViewManager::Instance->LoadScene("Home", 0.25f);
}

void CharacterViewController::BackBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Home", 0.25f);
}

// Returns null for a name without a cell, so callers have to test the result.
CharacterItemController* CharacterViewController::CellOf(const std::string& name) const {
  auto it = dicCharacterItemControl.find(name);
  return it == dicCharacterItemControl.end() ? nullptr : it->second.get();
}

void CharacterViewController::WriteReport(nlohmann::json& state) const {
  nlohmann::json& out = state["characterScreen"];
  const CharacterController* current = currentCharControl.get();
  out["current"] = current != nullptr ? nlohmann::json(current->CharacterName()) : nlohmann::json(nullptr);
  nlohmann::json cells = nlohmann::json::array();
  // In list order, as the player sees them.
  for (const auto& child : characterItemScroll->content->gameObject().children()) {
    // Children of the list that are not character cells are left out of the report.
    const auto* cell = child->GetComponent<CharacterItemController>();
    if (cell == nullptr) continue;
    // Selection is read back from the frame colour: pure white counts as selected, whatever its
    // alpha.
    const platform::Color frame = cell->characterItemRoundImg->color;
    cells.push_back({{"name", cell->Name()},
                     {"locked", cell->IsCovered()},
                     {"selected", frame.r == 1 && frame.g == 1 && frame.b == 1},
                     {"picture", cell->characterImg->sprite}});
  }
  out["cells"] = cells;
  out["unlockBtn"] = unlockBtn->activeSelf();
  out["selectBtn"] = selectBtn->activeSelf();
  out["unlockPrice"] = unlockPriceTxt->text;
  out["contentX"] = characterItemScroll->content->anchoredPosition.x;
  if (const auto* snap = characterItemScroll->gameObject().GetComponent<ScrollviewSnap>()) {
    const float step = snap->Step();
    out["cellWidth"] = step;
    // The content moves left as the list scrolls, so the sign is turned: x = -600 with a step of
    // 200 gives 3 cells. A step of 0 reports 0 instead of dividing by it.
    out["contentCells"] = step > 0 ? 0.0f - characterItemScroll->content->anchoredPosition.x / step : 0.0f;
  }
}

}  // namespace Tarquel
