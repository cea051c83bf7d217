/*
 * Moves the top bar in and out of view and keeps the level progress text and bar up to date.
 * OnShow slides the bar from wherever it stands, so it relies on OnDisable having left it raised.
 * UpdateLevelProgressUI writes the text at once and hands the fill to a task that moves it frame
 * by frame.
 */
#include "screens/PlayingViewController.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "screens/ViewManager.h"

namespace Tarquel {

void PlayingViewController::Describe(platform::Fields<PlayingViewController>& f) {
  f("topBarTrans", &PlayingViewController::topBarTrans)("levelProgressCountTxt", &PlayingViewController::levelProgressCountTxt)("levelProgressSliderImg", &PlayingViewController::levelProgressSliderImg);
}

void PlayingViewController::OnShow() {
  const platform::Vector2 at = topBarTrans->anchoredPosition;
  // Only y travels: x is read first and used in both end points, so the bar keeps its authored
  // horizontal place.
  ViewManager::Instance->MoveRect(topBarTrans.get(), at, {at.x, 0}, 0.5f);
}

void PlayingViewController::OnDisable() {
  if (topBarTrans) topBarTrans->anchoredPosition = {topBarTrans->anchoredPosition.x, 250};
}

void PlayingViewController::UpdateLevelProgressUI(int currentSolvedDominoPack, int totalDominoPack) {
  levelProgressCountTxt->SetText(std::to_string(currentSolvedDominoPack) + "/" + std::to_string(totalDominoPack));
  // A level without packs shows an empty bar rather than a fill of 0/0.
  const float amount =
      totalDominoPack > 0 ? static_cast<float>(currentSolvedDominoPack) / static_cast<float>(totalDominoPack) : 0.0f;
  // A hidden screen starts no task: it takes the text and keeps its old fill.
  if (gameObject().activeInHierarchy()) StartCoroutine(CRUpdatingLevelProgress(amount));
}

platform::Task PlayingViewController::CRUpdatingLevelProgress(float newAmount) {
  // Starts from the fill on show, not from the previous count: going from 1/4 to 2/4, the bar
  // stands at 0.375 after 0.15 s.
  const float start = levelProgressSliderImg->fillAmount;
  float t = 0;
  const float duration = 0.3f;
  while (t < duration) {
    t += time().deltaTime();
    levelProgressSliderImg->SetFillAmount(platform::Lerp(start, newAmount, t / duration));
    co_await platform::WaitForNextFrame();
  }
}

}  // namespace Tarquel
