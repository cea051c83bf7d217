#include "screens/IngameViewController.h"

#include "gameplay/IngameManager.h"
#include "screens/OnlyForThisButton.h"
#include "platform/core/GameObject.h"

namespace Tarquel {

platform::Status IngameViewController::Bind(const platform::ui::Layout& layout) {
  platform::Ref<platform::GameObject> playingView, reviveView, endGameView;
  platform::ui::BindingErrors e;
  e += layout.Bind(playingView, "IngameViewController.playingViewControl", "PlayingView");
  e += layout.Bind(reviveView, "IngameViewController.reviveViewControl", "ReviveView");
  e += layout.Bind(endGameView, "IngameViewController.endGameViewControl", "EndGameView");
  if (!e.status()) return e.status();
  playingViewControl = &playingView->AddComponent<PlayingViewController>();
  reviveViewControl = &reviveView->AddComponent<ReviveViewController>();
  endGameViewControl = &endGameView->AddComponent<EndGameViewController>();
  e += playingViewControl->Bind(layout);
  e += reviveViewControl->Bind(layout);
  e += endGameViewControl->Bind(layout);

  // The stop-bouncing button belongs to the playing screen; its holder hides it on every showing.
  auto& bouncing = playingView->AddComponent<OnlyForThisButton>();
  e += layout.Bind(bouncing.stopBouncingBTN, "OnlyForThisButton.stopBouncingBTN", "stopBouncingBTN",
                   playingView.get());
  e += layout.OnClick("stopBouncingBTN", "OnlyForThisButton.StopPlayerPlaying",
                      [holder = platform::Ref<OnlyForThisButton>(&bouncing)] {
                        if (holder) holder->StopPlayerPlaying();
                      },
                      playingView.get());
  return e.status();
}

void IngameViewController::OnShow() {
  // A second showing without a deactivation between must not listen twice.
  IngameManager::GameStateChanged.Unsubscribe(subscription_);
  subscription_ = IngameManager::GameStateChanged.Subscribe(
      [this](Tarquel::IngameState state) { GameManager_GameStateChanged(state); });
}

void IngameViewController::OnDisable() {
  IngameManager::GameStateChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

void IngameViewController::GameManager_GameStateChanged(Tarquel::IngameState state) {
  switch (state) {
    case Ingame_Playing:
      playingViewControl->gameObject().SetActive(true);
      playingViewControl->OnShow();
      reviveViewControl->gameObject().SetActive(false);
      endGameViewControl->gameObject().SetActive(false);
      break;
    case Ingame_Revive:
      StartCoroutine(CRShowReviveView());
      break;
    case Ingame_GameOver:
    case Ingame_CompletedLevel:
      StartCoroutine(CRShowEndGameView());
      break;
    default:
      break;
  }
}

platform::Task IngameViewController::CRShowReviveView() {
  co_await platform::WaitForSeconds(0.3);
  reviveViewControl->gameObject().SetActive(true);
  reviveViewControl->OnShow();
  playingViewControl->gameObject().SetActive(false);
  endGameViewControl->gameObject().SetActive(false);
}

platform::Task IngameViewController::CRShowEndGameView() {
  co_await platform::WaitForSeconds(0.3);
  endGameViewControl->gameObject().SetActive(true);
  endGameViewControl->OnShow();
  reviveViewControl->gameObject().SetActive(false);
  playingViewControl->gameObject().SetActive(false);
}

}  // namespace Tarquel
