/*
 * Runs the home screen by sliding and scaling its elements between fixed shown and hidden places.
 * OnShow brings the title and buttons in and resets the settings toggle; play and reward first run
 * a shared hiding task, then activate a sub-panel, and OnSubViewClose reverses that. Slides start
 * from an element's current place, so OnDisable must put everything back at its hidden place for
 * the next OnShow to animate. Switch buttons change the setting in its service and then redraw
 * their faces from it, while Update keeps the coin text in step with the total.
 */
#include "screens/HomeViewController.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "screens/EnvironmentViewController.h"
#include "screens/ViewManager.h"
#include "services/PlayerOptions.h"
#include "services/PreferenceKey.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

using platform::Vector2;

namespace {
// Keeps x and sets y, or keeps y and sets x: how the home screen's targets are written.
Vector2 AtY(const platform::Ref<platform::ui::RectTransform>& r, float y) { return {r->anchoredPosition.x, y}; }
Vector2 AtX(const platform::Ref<platform::ui::RectTransform>& r, float x) { return {x, r->anchoredPosition.y}; }

// The slide begins wherever the element is now, so callers give only the target. The reference is
// used unchecked and must be set, as in the two helpers below.
void SlideY(const platform::Ref<platform::ui::RectTransform>& r, float y, float seconds) {
  ViewManager::Instance->MoveRect(r.get(), r->anchoredPosition, AtY(r, y), seconds);
}
void SlideX(const platform::Ref<platform::ui::RectTransform>& r, float x, float seconds) {
  ViewManager::Instance->MoveRect(r.get(), r->anchoredPosition, AtX(r, x), seconds);
}
// Unlike the slides, the start is given by the caller, not read from the element: a title already
// at 1 still starts again from 0 when asked to go from 0 to 1.
void Scale(const platform::Ref<platform::ui::RectTransform>& r, float from, float to, float seconds) {
  ViewManager::Instance->ScaleRect(r.get(), {from, from}, {to, to}, seconds);
}

// Heights of the bottom row; between them a button travels 350 units. The leaderboard has its own
// shown height and a lower resting place, used only by OnDisable.
constexpr float kBottomShownY = 150;
constexpr float kBottomHiddenY = -200;
constexpr float kLeaderboardShownY = 10;
constexpr float kLeaderboardOffscreenY = -230;
// The columns mirror each other: both are shown at x 0 and leave by 150 units to their own side.
constexpr float kLeftHiddenX = -150;
constexpr float kRightHiddenX = 150;
}  // namespace

void HomeViewController::Describe(platform::Fields<HomeViewController>& f) {
  f("topBarTrans", &HomeViewController::topBarTrans)("gameNameTrans", &HomeViewController::gameNameTrans)(
      "playButtonTrans", &HomeViewController::playButtonTrans)("rewardBtnTrans", &HomeViewController::rewardBtnTrans)(
      "characterBtnTrans", &HomeViewController::characterBtnTrans)("settingBtnTrans", &HomeViewController::settingBtnTrans)(
      "leaderBoardTrans", &HomeViewController::leaderBoardTrans)("rateAppBtnTrans", &HomeViewController::rateAppBtnTrans)(
      "soundButtonsTrans", &HomeViewController::soundButtonsTrans)("musicButtonsTrans", &HomeViewController::musicButtonsTrans)(
      "nativeShareBtnTrans", &HomeViewController::nativeShareBtnTrans)(
      "facebookShareBtnTrans", &HomeViewController::facebookShareBtnTrans)(
      "twitterShareBtnTrans", &HomeViewController::twitterShareBtnTrans)("soundOnBtn", &HomeViewController::soundOnBtn)(
      "soundOffBtn", &HomeViewController::soundOffBtn)("musicOnBtn", &HomeViewController::musicOnBtn)(
      "musicOffBtn", &HomeViewController::musicOffBtn)("currentLevelTxt", &HomeViewController::currentLevelTxt)(
      "totalCoinsTxt", &HomeViewController::totalCoinsTxt)("dailyRewardViewControl", &HomeViewController::dailyRewardViewControl)(
      "environmentViewControl", &HomeViewController::environmentViewControl)(
      "reducedMotionButtonsTrans", &HomeViewController::reducedMotionButtonsTrans)(
      "colourSafeButtonsTrans", &HomeViewController::colourSafeButtonsTrans)(
      "settingsBackPanel", &HomeViewController::settingsBackPanel)(
      "reducedMotionOnBtn", &HomeViewController::reducedMotionOnBtn)(
      "reducedMotionOffBtn", &HomeViewController::reducedMotionOffBtn)(
      "colourSafeOnBtn", &HomeViewController::colourSafeOnBtn)("colourSafeOffBtn", &HomeViewController::colourSafeOffBtn);
  // Button handlers are registered under text names, separately from the fields above; a new
  // handler needs its own entry here to be found by name.
  f.Handler("PlayBtn", &HomeViewController::PlayBtn);
  f.Handler("RewardBtn", &HomeViewController::RewardBtn);
  f.Handler("CharacterBtn", &HomeViewController::CharacterBtn);
  f.Handler("SettingBtn", &HomeViewController::SettingBtn);
  f.Handler("CloseSettingViewBtn", &HomeViewController::CloseSettingViewBtn);
  f.Handler("ToggleSound", &HomeViewController::ToggleSound);
  f.Handler("ToggleMusic", &HomeViewController::ToggleMusic);
  f.Handler("ToggleReducedMotion", &HomeViewController::ToggleReducedMotion);
  f.Handler("ToggleColourSafeTiles", &HomeViewController::ToggleColourSafeTiles);
  f.Handler("NativeShareBtn", &HomeViewController::NativeShareBtn);
  f.Handler("FacebookShareBtn", &HomeViewController::FacebookShareBtn);
  f.Handler("TwitterShareBtn", &HomeViewController::TwitterShareBtn);
  f.Handler("RateAppBtn", &HomeViewController::RateAppBtn);
}

// Expects the elements at their hidden places, where OnDisable leaves them: the top bar then
// slides from 100 to 0. The settings columns are not moved here, only their toggle is reset.
void HomeViewController::OnShow() {
  SlideY(topBarTrans, 0, 0.5f);
  Scale(gameNameTrans, 0, 1, 1.0f);
  StartCoroutine(CRShowingBottomButtons());
  // Both sub-panels are switched off so that the screen starts with its own buttons; the play and
  // reward tasks switch them on again when needed.
  if (dailyRewardViewControl) {
    dailyRewardViewControl->gameObject().SetActive(false);
    dailyRewardViewControl->ResetForSceneEntry();
  }
  if (environmentViewControl) environmentViewControl->gameObject().SetActive(false);
  // Must agree with the columns being hidden: with 1 here, the next press of the settings button
  // gives -1 and slides them out.
  settingButtonTurn = 1;
  // The columns never leave the hierarchy, so the back key asks the toggle whether they are out.
  if (settingsBackPanel)
    settingsBackPanel->isOpen = [self = platform::Ref<HomeViewController>(this)] {
      // The reference is tested first, so a mark asked after this controller has gone answers
      // closed instead of reading through it.
      return self && self->settingButtonTurn == -1;
    };
  // The backdrop's first-run rule raises a stored 1 to 5 only after this, when the scene starts:
  // the first show of a fresh install reads 1.
  const int level = Preferences(*this).GetInt(PreferenceKey::SAVED_LEVEL_PPK, 1);
  if (currentLevelTxt) currentLevelTxt->SetText("LEVEL: " + std::to_string(level));
  ShowSoundFaces();
  ShowMusicFaces();
  ShowOptionFaces();
}

// Refreshes both pairs, so either option's handler can call it. Each pair gets one value and its
// negation, which keeps exactly one face active when both are set.
void HomeViewController::ShowOptionFaces() {
  const bool reduced = PlayerOptions::ReducedMotion(runtime());
  if (reducedMotionOnBtn) reducedMotionOnBtn->SetActive(reduced);
  if (reducedMotionOffBtn) reducedMotionOffBtn->SetActive(!reduced);
  const bool safe = PlayerOptions::ColourSafeTiles(runtime());
  if (colourSafeOnBtn) colourSafeOnBtn->SetActive(safe);
  if (colourSafeOffBtn) colourSafeOffBtn->SetActive(!safe);
}

// Read from the sound service each time rather than kept here, so the faces also follow a change
// made elsewhere by the next show.
void HomeViewController::ShowSoundFaces() {
  const bool off = ServicesManager::Instance()->SoundManager().IsSoundOff();
  if (soundOnBtn) soundOnBtn->SetActive(!off);
  if (soundOffBtn) soundOffBtn->SetActive(off);
}

void HomeViewController::ShowMusicFaces() {
  const bool off = ServicesManager::Instance()->SoundManager().IsMusicOff();
  if (musicOffBtn) musicOffBtn->SetActive(off);
  if (musicOnBtn) musicOnBtn->SetActive(!off);
}

// Staggers the entrance: play starts at once, then reward, character, settings and leaderboard at
// about 0.15, 0.30, 0.45 and 0.60 seconds. Each move lasts half a second, so the last one ends at
// about 1.1.
platform::Task HomeViewController::CRShowingBottomButtons() {
  Scale(playButtonTrans, 0, 1, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  SlideY(rewardBtnTrans, kBottomShownY, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  SlideY(characterBtnTrans, kBottomShownY, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  SlideY(settingBtnTrans, kBottomShownY, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  SlideY(leaderBoardTrans, kLeaderboardShownY, 0.5f);
}

// Relies on CRHideMainButtons having left the title and play button at scale 0 and the row below
// the screen; the same entrance task then brings them back.
void HomeViewController::OnSubViewClose() {
  Scale(gameNameTrans, 0, 1, 1.0f);
  StartCoroutine(CRShowingBottomButtons());
}

// Reward leaves at once, character at about 0.15 seconds, settings at 0.30 and the leaderboard at
// 0.40. lastWait counts from the leaderboard's start, not its end: with 0.2 the task finishes at
// 0.60 while that slide runs until 0.90, so the sub-panel opens over the tail of the movement.
platform::Task HomeViewController::CRHideMainButtons(float lastWait) {
  Scale(gameNameTrans, 1, 0, 0.5f);
  Scale(playButtonTrans, 1, 0, 0.5f);
  SlideY(rewardBtnTrans, kBottomHiddenY, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  SlideY(characterBtnTrans, kBottomHiddenY, 0.5f);
  co_await platform::WaitForSeconds(0.15);
  SlideY(settingBtnTrans, kBottomHiddenY, 0.5f);
  co_await platform::WaitForSeconds(0.1);
  // Goes to the row's hidden height, not to the lower one OnDisable uses; either is a valid start,
  // since the entrance slides from the current place.
  SlideY(leaderBoardTrans, kBottomHiddenY, 0.5f);
  co_await platform::WaitForSeconds(lastWait);
}

void HomeViewController::PlayBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  StartCoroutine(CRHandlePlayBtn());
}

platform::Task HomeViewController::CRHandlePlayBtn() {
  // Waits for the whole hiding task, so the panel appears only after the buttons have been sent
  // away.
  co_await CRHideMainButtons(0.2f);
  if (!environmentViewControl) co_return;
  // OnShow left the panel inactive, so it is activated before being told to show itself.
  environmentViewControl->gameObject().SetActive(true);
  environmentViewControl->OnShow();
}

void HomeViewController::RewardBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  StartCoroutine(CRHandleRewardBtn());
}

platform::Task HomeViewController::CRHandleRewardBtn() {
  // A longer last wait than play's: the panel opens about 0.80 seconds after the press instead of
  // 0.60.
  co_await CRHideMainButtons(0.4f);
  if (!dailyRewardViewControl) co_return;
  dailyRewardViewControl->gameObject().SetActive(true);
  dailyRewardViewControl->OnShow();
}

// Leaves for another scene instead of opening a sub-panel, so the buttons are not hidden first.
void HomeViewController::CharacterBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->LoadScene("Character", 0.3f);
}

void HomeViewController::SettingBtn() {
  // Flipped before the task starts because the task reads its direction from it: the first press
  // after OnShow makes it -1 and opens, the next makes it 1 and closes.
  settingButtonTurn = -settingButtonTurn;
  StartCoroutine(CRHandleSettingBtn());
}

// Slides the columns row by row, left and right together. Rows start about 0.08 seconds apart, so
// the fourth starts at 0.24 and ends at 0.74. A second press in the meantime runs a second task
// with the same waits, so each row receives the later press's target last.
platform::Task HomeViewController::CRHandleSettingBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  // Read once: a second press flips the toggle for its own task, not for this one.
  const bool opening = settingButtonTurn == -1;
  // Opening sends both sides to 0; closing sends the left to -150 and the right to 150.
  const float left = opening ? 0 : kLeftHiddenX;
  const float right = opening ? 0 : kRightHiddenX;
  SlideX(rateAppBtnTrans, left, kSettingsSlideSeconds);
  SlideX(nativeShareBtnTrans, right, kSettingsSlideSeconds);
  co_await platform::WaitForSeconds(kSettingsRowWait);
  SlideX(soundButtonsTrans, left, kSettingsSlideSeconds);
  SlideX(facebookShareBtnTrans, right, kSettingsSlideSeconds);
  co_await platform::WaitForSeconds(kSettingsRowWait);
  SlideX(musicButtonsTrans, left, kSettingsSlideSeconds);
  SlideX(twitterShareBtnTrans, right, kSettingsSlideSeconds);
  // The accessibility row moves only as a pair: if either side is not set, neither slides and the
  // task ends after the third row.
  if (!reducedMotionButtonsTrans || !colourSafeButtonsTrans) co_return;
  co_await platform::WaitForSeconds(kSettingsRowWait);
  SlideX(reducedMotionButtonsTrans, left, kSettingsSlideSeconds);
  SlideX(colourSafeButtonsTrans, right, kSettingsSlideSeconds);
}

void HomeViewController::CloseSettingViewBtn() { ViewManager::Instance->PlayClickButtonSound(); }

// The service is flipped before the faces are redrawn, since ShowSoundFaces reads the state back
// from it; in the other order the button would show the old setting. The music and option toggles
// below keep the same order.
void HomeViewController::ToggleSound() {
  ViewManager::Instance->PlayClickButtonSound();
  ServicesManager::Instance()->SoundManager().ToggleSound();
  ShowSoundFaces();
}

void HomeViewController::ToggleMusic() {
  ViewManager::Instance->PlayClickButtonSound();
  ServicesManager::Instance()->SoundManager().ToggleMusic();
  ShowMusicFaces();
}

void HomeViewController::ToggleReducedMotion() {
  ViewManager::Instance->PlayClickButtonSound();
  // The two option handlers differ only in the key they pass, which picks the stored option to
  // flip.
  PlayerOptions::Toggle(runtime(), PlayerOptions::REDUCED_MOTION_PPK);
  ShowOptionFaces();
}

void HomeViewController::ToggleColourSafeTiles() {
  ViewManager::Instance->PlayClickButtonSound();
  PlayerOptions::Toggle(runtime(), PlayerOptions::COLOUR_SAFE_TILES_PPK);
  ShowOptionFaces();
}

void HomeViewController::NativeShareBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ServicesManager::Instance()->ShareManager().NativeShare();
}

void HomeViewController::FacebookShareBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ServicesManager::Instance()->ShareManager().FacebookShare();
}

void HomeViewController::TwitterShareBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ServicesManager::Instance()->ShareManager().TwitterShare();
}

void HomeViewController::RateAppBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  // With no browser in the runtime the press only clicks. A failed opening is logged as a warning
  // and the screen carries on.
  if (platform::Browser* browser = runtime().Get<platform::Browser>())
    if (platform::Status s = browser->OpenUrl(ServicesManager::Instance()->ShareManager().AppUrl()); !s)
      platform::LogWarning(s.error().message);
}

// Polls the total each frame but rewrites the text only on a change: with 120 shown, a total of
// 120 returns early and 130 sets the text. While no text is set, shownCoins_ stays as it is, so
// the total is still written once one is.
void HomeViewController::Update() {
  const int32_t coins = ServicesManager::Instance()->CoinManager().TotalCoins();
  if (coins == shownCoins_ || !totalCoinsTxt) return;
  shownCoins_ = coins;
  totalCoinsTxt->SetText(std::to_string(coins));
}

// Sets places directly, without slides. The elements down to the share buttons are used unchecked
// and must be set in the layout; only the accessibility pair may be missing. The toggle is left
// alone here and returns to 1 in OnShow.
void HomeViewController::OnDisable() {
  topBarTrans->anchoredPosition = AtY(topBarTrans, 100);
  gameNameTrans->SetLocalScale({0, 0, 0});
  playButtonTrans->SetLocalScale({0, 0, 0});
  rewardBtnTrans->anchoredPosition = AtY(rewardBtnTrans, kBottomHiddenY);
  settingBtnTrans->anchoredPosition = AtY(settingBtnTrans, kBottomHiddenY);
  characterBtnTrans->anchoredPosition = AtY(characterBtnTrans, kBottomHiddenY);
  // Lower than the -200 used while a sub-panel is open, so the next entrance covers 240 units,
  // from -230 to 10.
  leaderBoardTrans->anchoredPosition = AtY(leaderBoardTrans, kLeaderboardOffscreenY);
  rateAppBtnTrans->anchoredPosition = AtX(rateAppBtnTrans, kLeftHiddenX);
  soundButtonsTrans->anchoredPosition = AtX(soundButtonsTrans, kLeftHiddenX);
  musicButtonsTrans->anchoredPosition = AtX(musicButtonsTrans, kLeftHiddenX);
  nativeShareBtnTrans->anchoredPosition = AtX(nativeShareBtnTrans, kRightHiddenX);
  facebookShareBtnTrans->anchoredPosition = AtX(facebookShareBtnTrans, kRightHiddenX);
  twitterShareBtnTrans->anchoredPosition = AtX(twitterShareBtnTrans, kRightHiddenX);
  if (reducedMotionButtonsTrans) reducedMotionButtonsTrans->anchoredPosition = AtX(reducedMotionButtonsTrans, kLeftHiddenX);
  if (colourSafeButtonsTrans) colourSafeButtonsTrans->anchoredPosition = AtX(colourSafeButtonsTrans, kRightHiddenX);
  // The text is redrawn from the total at the next show.
  shownCoins_ = INT32_MIN;
}

// Faces are reported from the objects' own active flags, not from the services, so the report
// tells what is on display. An unset face reads "off" and an unset text reads empty.
void HomeViewController::WriteReport(nlohmann::json& state) const {
  nlohmann::json& home = state["home"];
  home["settingButtonTurn"] = settingButtonTurn;
  home["soundFace"] = soundOnBtn && soundOnBtn->activeSelf() ? "on" : "off";
  home["musicFace"] = musicOnBtn && musicOnBtn->activeSelf() ? "on" : "off";
  home["reducedMotionFace"] = reducedMotionOnBtn && reducedMotionOnBtn->activeSelf() ? "on" : "off";
  home["colourSafeFace"] = colourSafeOnBtn && colourSafeOnBtn->activeSelf() ? "on" : "off";
  home["levelText"] = currentLevelTxt ? currentLevelTxt->text : "";
  home["coinsText"] = totalCoinsTxt ? totalCoinsTxt->text : "";
  // The entry is created only when the panel is set; otherwise the report has no "dailyReward"
  // from here.
  if (dailyRewardViewControl) dailyRewardViewControl->Report(state["dailyReward"]);
}

}  // namespace Tarquel
