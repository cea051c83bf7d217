/*
 * Presents the result of a level, pays out the run's coins and leads on to the next scene. OnShow
 * picks the texts from the session's state and starts the entrance animations, which rely on
 * OnDisable having put each element back at its hidden place. Update copies both balances into
 * their labels, so claiming or doubling only has to change the coin services for the numbers to
 * follow. The coin bar appears only when the run collected something, and claiming hides it again.
 */
#include "screens/EndGameViewController.h"

#include <string>

#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "screens/ViewManager.h"
#include "services/PreferenceKey.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

using platform::Vector2;
using platform::Vector3;

namespace {
// Keeps the element's current x, so the vertical slides never disturb its horizontal layout.
Vector2 AtY(const platform::Ref<platform::ui::RectTransform>& r, float y) { return {r->anchoredPosition.x, y}; }

// The hub is required here: Update reads it too, so this screen cannot run in a scene without one.
ServicesManager& Hub() {
  ServicesManager* hub = ServicesManager::Instance();
  PLATFORM_ASSERT(hub != nullptr);
  return *hub;
}
}  // namespace

void EndGameViewController::Describe(platform::Fields<EndGameViewController>& f) {
  f("topBarTrans", &EndGameViewController::topBarTrans)("nextLevelTxt", &EndGameViewController::nextLevelTxt)("totalCoinsTxt", &EndGameViewController::totalCoinsTxt)("levelResultTxt", &EndGameViewController::levelResultTxt)("midBarCanvasGroup", &EndGameViewController::midBarCanvasGroup)("collectedCoinsTxt", &EndGameViewController::collectedCoinsTxt)("doubleCoinsBtn", &EndGameViewController::doubleCoinsBtn)("playBtnTrans", &EndGameViewController::playBtnTrans)("playTxt", &EndGameViewController::playTxt)("shareBtnTrans", &EndGameViewController::shareBtnTrans)("characterBtnTrans", &EndGameViewController::characterBtnTrans)("homeBtnTrans", &EndGameViewController::homeBtnTrans);
  f("coinFlight", &EndGameViewController::coinFlight);
  f.Handler("ClaimBtn", &EndGameViewController::ClaimBtn);
  f.Handler("DoubleCoinsBtn", &EndGameViewController::DoubleCoinsBtn);
  f.Handler("PlayBtn", &EndGameViewController::PlayBtn);
  f.Handler("ShareBtn", &EndGameViewController::ShareBtn);
  f.Handler("CharacterBtn", &EndGameViewController::CharacterBtn);
  f.Handler("HomeBtn", &EndGameViewController::HomeBtn);
}

// The in-game session must still exist, as its state decides between the two results. In a state
// other than these two, the result and play texts stay as they were.
void EndGameViewController::OnShow() {
  IngameManager* session = IngameManager::Instance();
  PLATFORM_ASSERT(session != nullptr);
  if (session->IngameState() == Ingame_CompletedLevel) {
    levelResultTxt->SetText("LEVEL COMPLETED !");
    levelResultTxt->color = platform::Color(0, 1, 0, 1);
    playTxt->SetText("CONTINUE");
  } else if (session->IngameState() == Ingame_GameOver) {
    levelResultTxt->SetText("LEVEL FAILED !");
    levelResultTxt->color = platform::Color(1, 0, 0, 1);
    playTxt->SetText("REPLAY");
  }

  ViewManager& views = *ViewManager::Instance;
  views.MoveRect(topBarTrans.get(), topBarTrans->anchoredPosition, AtY(topBarTrans, 0), 0.5f);
  views.ScaleRect(levelResultTxt->rectTransform(), {0, 0}, {1, 1}, 0.75f);
  // Runs alongside the title's scaling; OnShow does not wait for it.
  StartCoroutine(CRShowBottomBtns());

  // A completed level has already advanced the saved level: this is the level play will start.
  nextLevelTxt->SetText("NEXT LEVEL: " + std::to_string(Preferences(*this).GetInt(PreferenceKey::SAVED_LEVEL_PPK, 0)));

  ServicesManager& hub = Hub();
  // With nothing to claim the whole bar goes, and the claim and double buttons with it.
  if (hub.CoinManager().CollectedCoins() <= 0) {
    midBarCanvasGroup->gameObject().SetActive(false);
  } else {
    midBarCanvasGroup->gameObject().SetActive(true);
    // Asked once: a video that becomes ready later in this showing does not bring the button.
    doubleCoinsBtn->SetActive(hub.AdManager().IsRewardedVideoAdReady());
    StartCoroutine(CRShowMidBar());
  }
}

void EndGameViewController::Update() {
  const CoinManager& coins = Hub().CoinManager();
  totalCoinsTxt->SetText(std::to_string(coins.TotalCoins()));
  collectedCoinsTxt->SetText(std::to_string(coins.CollectedCoins()));
}

// These values are the starting points of the entrance: the moves begin at the current position,
// so without this reset a second showing would have nothing to slide. The bar's opacity is cleared
// as well, ready for CRShowMidBar.
void EndGameViewController::OnDisable() {
  topBarTrans->anchoredPosition = AtY(topBarTrans, 200);
  levelResultTxt->rectTransform()->SetLocalScale(Vector3(0.0f));
  midBarCanvasGroup->alpha = 0;
  playBtnTrans->SetLocalScale(Vector3(0.0f));
  shareBtnTrans->anchoredPosition = AtY(shareBtnTrans, -200);
  characterBtnTrans->anchoredPosition = AtY(characterBtnTrans, -200);
  homeBtnTrans->anchoredPosition = AtY(homeBtnTrans, -200);
}

platform::Task EndGameViewController::CRShowBottomBtns() {
  ViewManager& views = *ViewManager::Instance;
  views.ScaleRect(playBtnTrans.get(), {0, 0}, {1, 1}, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(shareBtnTrans.get(), shareBtnTrans->anchoredPosition, AtY(shareBtnTrans, 150), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(characterBtnTrans.get(), characterBtnTrans->anchoredPosition, AtY(characterBtnTrans, 150), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(homeBtnTrans.get(), homeBtnTrans->anchoredPosition, AtY(homeBtnTrans, 150), 0.5f);
}

// Fades the coin bar in by elapsed time and not by frame count: at t = 0.25 the opacity is 0.5.
platform::Task EndGameViewController::CRShowMidBar() {
  const float fadingTime = 0.5f;
  // The first step happens in the showing's own frame, so the bar never shows a frame at opacity 0.
  for (float t = 0;;) {
    t += time().deltaTime();
    midBarCanvasGroup->alpha = platform::Lerp(0.0f, 1.0f, t / fadingTime);
    // Tested after the opacity is written, so the frame that reaches 0.5 s still applies the final
    // value before the loop ends.
    if (t >= fadingTime) break;
    co_await platform::WaitForNextFrame();
  }
}

void EndGameViewController::ClaimBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  // Hiding the bar first takes the claim button away, so the player cannot press it again during
  // the 0.3 s before the coins arrive.
  midBarCanvasGroup->gameObject().SetActive(false);
  ServicesManager& hub = Hub();
  // The run's coins as they will end: a doubling still counting up is claimed whole, since the
  // label goes on counting to that amount and shows it as the run's coins.
  const int32_t claimed = hub.CoinManager().StoredCollectedCoins();
  // The payment does not depend on the flight below, which is skipped when one of its references
  // is not set.
  hub.RewardCoinManager().RewardTotalCoins(claimed, 0.3f);
  if (coinFlight && collectedCoinsTxt && totalCoinsTxt)
    coinFlight->Fly(collectedCoinsTxt->rectTransform(), totalCoinsTxt->rectTransform(), claimed);
}

void EndGameViewController::DoubleCoinsBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  // Hidden as soon as it is pressed, so one showing offers a single doubling, even if the video is
  // not watched to its end.
  doubleCoinsBtn->SetActive(false);
  Hub().AdManager().ShowRewardedVideoAd(RewardedVideoPurpose::DoubleCoins);
}

// CONTINUE and REPLAY both load the same scene; this button passes no level along.
void EndGameViewController::PlayBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Ingame", 0.3f);
}

void EndGameViewController::ShareBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  Hub().ShareManager().NativeShare();
}

void EndGameViewController::CharacterBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Character", 0.3f);
}

void EndGameViewController::HomeBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Home", 0.3f);
}

}  // namespace Tarquel
