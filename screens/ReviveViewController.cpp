/*
 * Runs the revive offer as several tasks side by side, all started from OnShow. CROnShow brings
 * the elements in by stages and launches the countdown, the draining bar and the button's pulse.
 * The tasks share no timer: the first two each read the session's wait time and watch its state,
 * while the pulse watches only whether the screen is active. The run ends through GameOver, called
 * either by the countdown or by the close button.
 */
#include "screens/ReviveViewController.h"

#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "screens/ViewManager.h"
#include "services/ServicesManager.h"

namespace Tarquel {

using platform::Vector2;
using platform::Vector3;

namespace {
// The revive screen exists only inside a session; a scene without one is an authoring fault.
IngameManager& Session() {
  // Looked up on each call, so the tasks hold no session reference across a wait.
  IngameManager* session = IngameManager::Instance();
  PLATFORM_ASSERT(session != nullptr);
  return *session;
}
// The countdown and the bar poll this after each wait, which is how they notice that the session
// has left the revive state.
bool StillOffered() { return Session().IngameState() == Ingame_Revive; }
}  // namespace

void ReviveViewController::Describe(platform::Fields<ReviveViewController>& f) {
  f("reviveSliderViewTrans", &ReviveViewController::reviveSliderViewTrans)("reviveSliderImg", &ReviveViewController::reviveSliderImg)("reviveCountTxt", &ReviveViewController::reviveCountTxt)("reviveBtnTrans", &ReviveViewController::reviveBtnTrans)("closeReviveViewBtnTrans", &ReviveViewController::closeReviveViewBtnTrans);
  // These two are registered by name next to the fields, so the strings must stay in step with
  // whatever refers to the handlers.
  f.Handler("ReviveBtn", &ReviveViewController::ReviveBtn);
  f.Handler("CloseReviveViewBtn", &ReviveViewController::CloseReviveViewBtn);
}

void ReviveViewController::OnShow() {
  // Set before the tasks start, because the countdown subtracts a step before it writes its first
  // number and so never shows the full wait itself.
  reviveCountTxt->SetText(platform::FormatFloat(Session().ReviveWaitTime()));
  StartCoroutine(CROnShow());
}

void ReviveViewController::OnDisable() {
  reviveSliderViewTrans->SetLocalScale(Vector3(0.0f));
  reviveBtnTrans->SetLocalScale(Vector3(0.0f));
  closeReviveViewBtnTrans->SetLocalScale(Vector3(0.0f));
}

platform::Task ReviveViewController::CROnShow() {
  ViewManager& views = *ViewManager::Instance;
  views.ScaleRect(reviveSliderViewTrans.get(), {0, 0}, {1, 1}, 0.5f);
  // The countdown begins only after this half second, so the time spent growing the bar is not
  // taken from the player's wait.
  co_await platform::WaitForSeconds(0.5);
  views.ScaleRect(reviveBtnTrans.get(), {0, 0}, {1, 1}, 0.5f);
  StartCoroutine(CRReviveCountDown());
  StartCoroutine(CRFillingReviveSlider());
  StartCoroutine(CRScaleReviveButton());
  // The close button starts to grow 1.5 s after OnShow, one second into the countdown.
  co_await platform::WaitForSeconds(1.0);
  views.ScaleRect(closeReviveViewBtnTrans.get(), {0, 0}, {1, 1}, 0.5f);
}

platform::Task ReviveViewController::CRReviveCountDown() {
  float t = Session().ReviveWaitTime();
  const float step = 1;
  // Counts whole steps from the wait time, so a wait of 2.5 shows 1.5, 0.5 and -0.5 before the end.
  while (t > 0) {
    // Leaves without calling GameOver: once the offer is over, the outcome was decided elsewhere.
    // The check runs once per step, so it can come up to a second after the change.
    if (!StillOffered()) co_return;
    t -= step;
    reviveCountTxt->SetText(platform::FormatFloat(t));
    // Each number stands for a full second, the last one too: a wait of 5 shows 4, 3, 2, 1, 0 and
    // ends the run 5 s after the countdown began.
    co_await platform::WaitForSeconds(1.0);
  }
  // A revive granted meanwhile has deactivated this screen, which ended this task; only a close in
  // this same moment can have ended the run already, and a second GameOver changes nothing.
  Session().GameOver();
}

platform::Task ReviveViewController::CRFillingReviveSlider() {
  float t = 0;
  // The bar drains over the exact wait, while the countdown lasts whole seconds: with 2.5 the bar
  // is empty after 2.5 s and the run ends after 3.
  const float duration = Session().ReviveWaitTime();
  while (t < duration && StillOffered()) {
    t += time().deltaTime();
    reviveSliderImg->SetFillAmount(platform::Lerp(1.0f, 0.0f, t / duration));
    co_await platform::WaitForNextFrame();
  }
}

platform::Task ReviveViewController::CRScaleReviveButton() {
  const float half = 0.3f;
  const Vector2 rest{1, 1}, peak{1.15f, 1.15f};
  auto apply = [this](Vector2 s) { reviveBtnTrans->SetLocalScale(Vector3(s.x, s.y, 0)); };
  apply(rest);
  // One pulse takes 0.6 s, half up to 1.15 and half back to 1; the condition is read only between
  // pulses.
  while (gameObject().activeInHierarchy()) {
    for (float t = 0; t < half;) {
      t += time().deltaTime();
      apply(platform::Lerp(rest, peak, t / half));
      co_await platform::WaitForNextFrame();
    }
    for (float t = 0; t < half;) {
      t += time().deltaTime();
      apply(platform::Lerp(peak, rest, t / half));
      co_await platform::WaitForNextFrame();
    }
  }
}

void ReviveViewController::ReviveBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ServicesManager::Instance()->AdManager().ShowRewardedVideoAd();
}

void ReviveViewController::CloseReviveViewBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  Session().GameOver();
}

}  // namespace Tarquel
