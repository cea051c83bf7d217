#include "screens/HomeViewController.h"

#include "screens/EnvironmentViewController.h"
#include "screens/ViewManager.h"

namespace Tarquel {

using platform::Vector2;

namespace {
// Keeps x and sets y, or keeps y and sets x: how the home screen's targets are written.
Vector2 AtY(const platform::Ref<platform::ui::RectTransform>& r, float y) { return {r->anchoredPosition.x, y}; }
Vector2 AtX(const platform::Ref<platform::ui::RectTransform>& r, float x) { return {x, r->anchoredPosition.y}; }
}  // namespace

void HomeViewController::Describe(platform::Fields<HomeViewController>& f) {
  f("topBarTrans", &HomeViewController::topBarTrans)("gameNameTrans", &HomeViewController::gameNameTrans)("playButtonTrans", &HomeViewController::playButtonTrans)("rewardBtnTrans", &HomeViewController::rewardBtnTrans)("characterBtnTrans", &HomeViewController::characterBtnTrans)("settingBtnTrans", &HomeViewController::settingBtnTrans)("leaderBoardTrans", &HomeViewController::leaderBoardTrans)("rateAppBtnTrans", &HomeViewController::rateAppBtnTrans)("soundButtonsTrans", &HomeViewController::soundButtonsTrans)("musicButtonsTrans", &HomeViewController::musicButtonsTrans)("nativeShareBtnTrans", &HomeViewController::nativeShareBtnTrans)("facebookShareBtnTrans", &HomeViewController::facebookShareBtnTrans)("twitterShareBtnTrans", &HomeViewController::twitterShareBtnTrans)("currentLevelTxt", &HomeViewController::currentLevelTxt)("totalCoinsTxt", &HomeViewController::totalCoinsTxt);
  f.Handler("PlayBtn", &HomeViewController::PlayBtn);
  f.Handler("CharacterBtn", &HomeViewController::CharacterBtn);
}

void HomeViewController::OnShow() {
  ViewManager& views = *ViewManager::Instance;
  views.MoveRect(topBarTrans.get(), topBarTrans->anchoredPosition, AtY(topBarTrans, 0), 0.5f);
  views.ScaleRect(gameNameTrans.get(), {0, 0}, {1, 1}, 1.0f);
  StartCoroutine(CRShowingBottomButtons());
  if (environmentViewControl) environmentViewControl->gameObject().SetActive(false);
  settingButtonTurn = 1;
}

void HomeViewController::OnSubViewClose() {
  ViewManager::Instance->ScaleRect(gameNameTrans.get(), {0, 0}, {1, 1}, 1.0f);
  StartCoroutine(CRShowingBottomButtons());
}

platform::Task HomeViewController::CRShowingBottomButtons() {
  ViewManager& views = *ViewManager::Instance;
  views.ScaleRect(playButtonTrans.get(), {0, 0}, {1, 1}, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(rewardBtnTrans.get(), rewardBtnTrans->anchoredPosition, AtY(rewardBtnTrans, 150), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(characterBtnTrans.get(), characterBtnTrans->anchoredPosition, AtY(characterBtnTrans, 150), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(settingBtnTrans.get(), settingBtnTrans->anchoredPosition, AtY(settingBtnTrans, 150), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(leaderBoardTrans.get(), leaderBoardTrans->anchoredPosition, AtY(leaderBoardTrans, 10), 0.5f);
}

void HomeViewController::OnDisable() {
  topBarTrans->anchoredPosition = AtY(topBarTrans, 100);
  gameNameTrans->SetLocalScale({0, 0, 0});
  playButtonTrans->SetLocalScale({0, 0, 0});
  rewardBtnTrans->anchoredPosition = AtY(rewardBtnTrans, -200);
  settingBtnTrans->anchoredPosition = AtY(settingBtnTrans, -200);
  characterBtnTrans->anchoredPosition = AtY(characterBtnTrans, -200);
  leaderBoardTrans->anchoredPosition = AtY(leaderBoardTrans, -230);
  rateAppBtnTrans->anchoredPosition = AtX(rateAppBtnTrans, -150);
  soundButtonsTrans->anchoredPosition = AtX(soundButtonsTrans, -150);
  musicButtonsTrans->anchoredPosition = AtX(musicButtonsTrans, -150);
  nativeShareBtnTrans->anchoredPosition = AtX(nativeShareBtnTrans, 150);
  facebookShareBtnTrans->anchoredPosition = AtX(facebookShareBtnTrans, 150);
  twitterShareBtnTrans->anchoredPosition = AtX(twitterShareBtnTrans, 150);
}

void HomeViewController::PlayBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  StartCoroutine(CRHandlePlayBtn());
}

platform::Task HomeViewController::CRHandlePlayBtn() {
  ViewManager& views = *ViewManager::Instance;
  views.ScaleRect(gameNameTrans.get(), {1, 1}, {0, 0}, 0.5f);
  views.ScaleRect(playButtonTrans.get(), {1, 1}, {0, 0}, 0.5f);
  views.MoveRect(rewardBtnTrans.get(), rewardBtnTrans->anchoredPosition, AtY(rewardBtnTrans, -200), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(characterBtnTrans.get(), characterBtnTrans->anchoredPosition, AtY(characterBtnTrans, -200), 0.5f);
  co_await platform::WaitForSeconds(0.15);
  views.MoveRect(settingBtnTrans.get(), settingBtnTrans->anchoredPosition, AtY(settingBtnTrans, -200), 0.5f);
  co_await platform::WaitForSeconds(0.1);
  views.MoveRect(leaderBoardTrans.get(), leaderBoardTrans->anchoredPosition, AtY(leaderBoardTrans, -200), 0.5f);
  co_await platform::WaitForSeconds(0.2);
  environmentViewControl->gameObject().SetActive(true);
  environmentViewControl->OnShow();
}

void HomeViewController::CharacterBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Character", 0.3f);
}

}  // namespace Tarquel
