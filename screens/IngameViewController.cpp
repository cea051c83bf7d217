/*
 * Switches the in-game sub-screens in response to the session's state event. OnShow subscribes,
 * the handler picks a sub-screen, and OnDisable unsubscribes. The playing screen is swapped in
 * within the event call itself, while the revive and end screens go through a coroutine that waits
 * first, so the old sub-screen stays visible during that wait.
 */
#include "screens/IngameViewController.h"

#include "gameplay/IngameManager.h"
#include "screens/OnlyForThisButton.h"
#include "platform/core/GameObject.h"

namespace Tarquel {

void IngameViewController::Describe(platform::Fields<IngameViewController>& f) {
  f("playingViewControl", &IngameViewController::playingViewControl)("reviveViewControl", &IngameViewController::reviveViewControl)("endGameViewControl", &IngameViewController::endGameViewControl);
}

void IngameViewController::OnShow() {
  // A second showing without a deactivation between must not listen twice.
  IngameManager::GameStateChanged.Unsubscribe(subscription_);
  subscription_ = IngameManager::GameStateChanged.Subscribe(
      [this](Tarquel::IngameState state) { GameManager_GameStateChanged(state); });
}

void IngameViewController::OnDisable() {
  IngameManager::GameStateChanged.Unsubscribe(subscription_);
  // Zero stands for no subscription, the same value the field has before the first OnShow.
  subscription_ = 0;
}

void IngameViewController::GameManager_GameStateChanged(Tarquel::IngameState state) {
  switch (state) {
    case Ingame_Playing:
      // The object is activated before its OnShow runs, and both coroutines keep the same order.
      playingViewControl->gameObject().SetActive(true);
      playingViewControl->OnShow();
      reviveViewControl->gameObject().SetActive(false);
      endGameViewControl->gameObject().SetActive(false);
      break;
    case Ingame_Revive:
      StartCoroutine(CRShowReviveView());
      break;
    // Losing and completing a level share one end screen; this handler does not tell it which of
    // the two happened.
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
