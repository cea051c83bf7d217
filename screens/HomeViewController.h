#pragma once
// The home screen: title, top bar (level and coins), play button, the row of bottom buttons (daily
// reward, character, settings, leaderboard) and the two settings columns that unfold from the sides
// (rate, sound, music and reduced motion on the left; share sheet, feed and microblog shares and
// colour-safe tiles on the right). It owns
// the daily reward panel (and the environment panel, once that exists) as sub-panels: play and
// reward send the title and the buttons away and then open one; closing it brings them back.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/BackPanel.h"
#include "services/DailyRewardViewController.h"

namespace Tarquel {

class EnvironmentViewController;

class HomeViewController : public platform::ComponentT<HomeViewController> {
 public:
  /// Shown at y 0, hidden at y 100.
  platform::Ref<platform::ui::RectTransform> topBarTrans;
  /// Scaled between 0 and 1.
  platform::Ref<platform::ui::RectTransform> gameNameTrans;
  platform::Ref<platform::ui::RectTransform> playButtonTrans;
  // Bottom row: shown at y 150, hidden at y -200.
  platform::Ref<platform::ui::RectTransform> rewardBtnTrans;
  platform::Ref<platform::ui::RectTransform> characterBtnTrans;
  platform::Ref<platform::ui::RectTransform> settingBtnTrans;
  /// Shown at y 10; hidden at y -230 off screen and at y -200 while a sub-panel is open.
  platform::Ref<platform::ui::RectTransform> leaderBoardTrans;
  // Left column: shown at x 0, hidden at x -150.
  platform::Ref<platform::ui::RectTransform> rateAppBtnTrans;
  platform::Ref<platform::ui::RectTransform> soundButtonsTrans;
  platform::Ref<platform::ui::RectTransform> musicButtonsTrans;
  // Right column: shown at x 0, hidden at x 150.
  platform::Ref<platform::ui::RectTransform> nativeShareBtnTrans;
  platform::Ref<platform::ui::RectTransform> facebookShareBtnTrans;
  platform::Ref<platform::ui::RectTransform> twitterShareBtnTrans;
  // The accessibility row, last in each column: reduced motion on the left, colour-safe tiles on
  // the right, hidden like the rest of its column.
  platform::Ref<platform::ui::RectTransform> reducedMotionButtonsTrans;
  platform::Ref<platform::ui::RectTransform> colourSafeButtonsTrans;
  /// The back key's mark on the settings columns: open while the toggle reads open.
  platform::Ref<BackPanel> settingsBackPanel;
  // The faces of the two switches; exactly one of each pair is active.
  platform::Ref<platform::GameObject> soundOnBtn;
  platform::Ref<platform::GameObject> soundOffBtn;
  platform::Ref<platform::GameObject> musicOnBtn;
  platform::Ref<platform::GameObject> musicOffBtn;
  // The faces of the two option switches, "on" being the option on (see PlayerOptions).
  platform::Ref<platform::GameObject> reducedMotionOnBtn;
  platform::Ref<platform::GameObject> reducedMotionOffBtn;
  platform::Ref<platform::GameObject> colourSafeOnBtn;
  platform::Ref<platform::GameObject> colourSafeOffBtn;
  /// "LEVEL: " and the saved level.
  platform::Ref<platform::ui::Text> currentLevelTxt;
  /// The coin total, every frame.
  platform::Ref<platform::ui::Text> totalCoinsTxt;
  platform::Ref<DailyRewardViewController> dailyRewardViewControl;
  /// The environment panel, opened by the play button.
  platform::Ref<Tarquel::EnvironmentViewController> environmentViewControl;
  /// The settings toggle: 1 closed, -1 open; 1 after construction and after every OnShow.
  int32_t settingButtonTurn = 1;

  static constexpr float kSettingsSlideSeconds = 0.5f;
  static constexpr float kSettingsRowWait = 0.08f;

  /// Called by the screen manager when the "Home" scene starts.
  void OnShow();
  /// Called by a sub-panel's close button: the title and the bottom buttons come back (the top bar
  /// and the settings columns stay as they are).
  void OnSubViewClose();
  /// The coin total.
  void Update() override;
  /// Puts every animated element back at its hidden place at once, ready for the next OnShow.
  void OnDisable() override;

  /// @name Button handlers (each plays the click sound first, except SettingBtn, whose task does)
  ///@{
  void PlayBtn();
  void RewardBtn();
  void CharacterBtn();
  void SettingBtn();
  void CloseSettingViewBtn();
  void ToggleSound();
  void ToggleMusic();
  /// Flip the option in the store at once; the next slide or pushed tile reads it.
  void ToggleReducedMotion();
  void ToggleColourSafeTiles();
  void NativeShareBtn();
  void FacebookShareBtn();
  void TwitterShareBtn();
  /// Opens the share service's store address with the platform's URL opener.
  void RateAppBtn();
  ///@}

  /// "home": {"settingButtonTurn", "soundFace", "musicFace", "reducedMotionFace", "colourSafeFace"
  /// ("on" or "off"), "levelText", "coinsText"},
  /// and "dailyReward" (see DailyRewardViewController::Report).
  void WriteReport(nlohmann::json& state) const override;

  static void Describe(platform::Fields<HomeViewController>& f);

 private:
  platform::Task CRShowingBottomButtons();
  platform::Task CRHandlePlayBtn();
  platform::Task CRHandleRewardBtn();
  platform::Task CRHandleSettingBtn();
  /// The title, the play button and the bottom row leave: the first steps of play and reward,
  /// which differ only in their last wait.
  platform::Task CRHideMainButtons(float lastWait);
  void ShowSoundFaces();
  void ShowMusicFaces();
  void ShowOptionFaces();

  int32_t shownCoins_ = INT32_MIN;  ///< the coin text's value, so an unchanged total is not reformatted
};

}  // namespace Tarquel
