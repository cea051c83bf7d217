#include "screens/PlayingViewController.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "screens/ViewManager.h"

namespace Tarquel {

platform::Status PlayingViewController::Bind(const platform::ui::Layout& layout) {
  platform::ui::BindingErrors e;
  e += layout.Bind(topBarTrans, "PlayingViewController.topBarTrans", "topBarTrans", &gameObject());
  e += layout.Bind(levelProgressCountTxt, "PlayingViewController.levelProgressCountTxt", "levelProgressCountTxt",
                   &gameObject());
  e += layout.Bind(levelProgressSliderImg, "PlayingViewController.levelProgressSliderImg", "levelProgressSliderImg",
                   &gameObject());
  return e.status();
}

void PlayingViewController::OnShow() {
  const platform::Vector2 at = topBarTrans->anchoredPosition;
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
