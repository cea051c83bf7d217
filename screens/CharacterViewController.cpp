#include "screens/CharacterViewController.h"

#include "screens/ViewManager.h"

namespace Tarquel {

platform::Status CharacterViewController::Bind(const platform::ui::Layout& layout) {
  platform::ui::BindingErrors e;
  e += layout.Bind(topBarTrans, "CharacterViewController.topBarTrans", "topBarTrans");
  e += layout.Bind(totalCoinsTxt, "CharacterViewController.totalCoinsTxt", "totalCoinsTxt");
  e += layout.Bind(characterItemScroll, "CharacterViewController.characterItemScroll", "characterItemScroll");
  e += layout.Bind(unlockBtn, "CharacterViewController.unlockBtn", "unlockBtn");
  e += layout.Bind(unlockPriceTxt, "CharacterViewController.unlockPriceTxt", "unlockPriceTxt");
  e += layout.Bind(selectBtn, "CharacterViewController.selectBtn", "selectBtn");
  e += layout.Bind(characterItemTemplate, "CharacterViewController.characterItemTemplate", "characterItemTemplate");
  e += layout.OnClick("selectBtn", "CharacterViewController.SelectBtn", [this] { SelectBtn(); });
  e += layout.OnClick("backBtn", "CharacterViewController.BackBtn", [this] { BackBtn(); });
  return e.status();
}

void CharacterViewController::OnShow() {
  ViewManager::Instance->MoveRect(topBarTrans.get(), topBarTrans->anchoredPosition,
                                  {topBarTrans->anchoredPosition.x, 0}, 0.5f);
}

void CharacterViewController::OnDisable() {
  topBarTrans->anchoredPosition = {topBarTrans->anchoredPosition.x, 150};
}

void CharacterViewController::SelectBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Home", 0.25f);
}

void CharacterViewController::BackBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Home", 0.25f);
}

}  // namespace Tarquel
