#include "screens/CharacterViewController.h"

#include "screens/ViewManager.h"

namespace Tarquel {

void CharacterViewController::Describe(platform::Fields<CharacterViewController>& f) {
  f("topBarTrans", &CharacterViewController::topBarTrans)("totalCoinsTxt", &CharacterViewController::totalCoinsTxt)("characterItemScroll", &CharacterViewController::characterItemScroll)("unlockBtn", &CharacterViewController::unlockBtn)("unlockPriceTxt", &CharacterViewController::unlockPriceTxt)("selectBtn", &CharacterViewController::selectBtn)("characterItemTemplate", &CharacterViewController::characterItemTemplate);
  f.Handler("SelectBtn", &CharacterViewController::SelectBtn);
  f.Handler("BackBtn", &CharacterViewController::BackBtn);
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
