#include "screens/IngameViewController.h"

#include "screens/ViewManager.h"

namespace Tarquel {

platform::Status IngameViewController::Bind(const platform::ui::Layout& layout) {
  platform::ui::BindingErrors e;
  e += layout.Bind(playingView, "IngameViewController.playingViewControl", "PlayingView");
  e += layout.Bind(reviveView, "IngameViewController.reviveViewControl", "ReviveView");
  e += layout.Bind(endGameView, "IngameViewController.endGameViewControl", "EndGameView");
  if (!e.status()) return e.status();
  playingViewControl = &playingView->AddComponent<PlayingViewController>();
  e += playingViewControl->Bind(layout);
  e += layout.Bind(playingTopBarTrans, "PlayingViewController.topBarTrans", "topBarTrans", playingView.get());
  e += layout.Bind(playBtnTrans, "EndGameViewController.playBtnTrans", "playBtnTrans", endGameView.get());
  e += layout.Bind(shareBtnTrans, "EndGameViewController.shareBtnTrans", "shareBtnTrans", endGameView.get());
  e += layout.Bind(characterBtnTrans, "EndGameViewController.characterBtnTrans", "characterBtnTrans",
                   endGameView.get());
  e += layout.Bind(homeBtnTrans, "EndGameViewController.homeBtnTrans", "homeBtnTrans", endGameView.get());
  e += layout.OnClick("playBtnTrans", "EndGameViewController.PlayBtn", [this] { PlayBtn(); }, endGameView.get());
  e += layout.OnClick("characterBtnTrans", "EndGameViewController.CharacterBtn", [this] { CharacterBtn(); },
                      endGameView.get());
  e += layout.OnClick("homeBtnTrans", "EndGameViewController.HomeBtn", [this] { HomeBtn(); }, endGameView.get());
  return e.status();
}

void IngameViewController::OnShow() {
  ViewManager& views = *ViewManager::Instance;
  playingView->SetActive(true);
  reviveView->SetActive(false);
  endGameView->SetActive(true);
  views.MoveRect(playingTopBarTrans.get(), playingTopBarTrans->anchoredPosition,
                 {playingTopBarTrans->anchoredPosition.x, 0}, 0.5f);
  views.ScaleRect(playBtnTrans.get(), {0, 0}, {1, 1}, 0.5f);
  views.MoveRect(shareBtnTrans.get(), shareBtnTrans->anchoredPosition, {shareBtnTrans->anchoredPosition.x, 150}, 0.5f);
  views.MoveRect(characterBtnTrans.get(), characterBtnTrans->anchoredPosition,
                 {characterBtnTrans->anchoredPosition.x, 150}, 0.5f);
  views.MoveRect(homeBtnTrans.get(), homeBtnTrans->anchoredPosition, {homeBtnTrans->anchoredPosition.x, 150}, 0.5f);
}

void IngameViewController::OnDisable() {
  playingTopBarTrans->anchoredPosition = {playingTopBarTrans->anchoredPosition.x, 250};
  playBtnTrans->SetLocalScale({0, 0, 0});
  shareBtnTrans->anchoredPosition = {shareBtnTrans->anchoredPosition.x, -200};
  characterBtnTrans->anchoredPosition = {characterBtnTrans->anchoredPosition.x, -200};
  homeBtnTrans->anchoredPosition = {homeBtnTrans->anchoredPosition.x, -200};
}

void IngameViewController::PlayBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Ingame", 0.3f);
}

void IngameViewController::CharacterBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Character", 0.3f);
}

void IngameViewController::HomeBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Home", 0.3f);
}

}  // namespace Tarquel
