#pragma once
// The home screen: title, top bar, play button and the row of bottom buttons.
// For now it animates in and out and changes scene; the settings columns, switches, sharing, the
// level label and the sub-panels join when the home screen itself is completed.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class EnvironmentViewController;

class HomeViewController : public platform::ComponentT<HomeViewController> {
 public:
  platform::Ref<platform::ui::RectTransform> topBarTrans;
  platform::Ref<platform::ui::RectTransform> gameNameTrans;
  platform::Ref<platform::ui::RectTransform> playButtonTrans;
  platform::Ref<platform::ui::RectTransform> rewardBtnTrans;
  platform::Ref<platform::ui::RectTransform> characterBtnTrans;
  platform::Ref<platform::ui::RectTransform> settingBtnTrans;
  platform::Ref<platform::ui::RectTransform> leaderBoardTrans;
  platform::Ref<platform::ui::RectTransform> rateAppBtnTrans;
  platform::Ref<platform::ui::RectTransform> soundButtonsTrans;
  platform::Ref<platform::ui::RectTransform> musicButtonsTrans;
  platform::Ref<platform::ui::RectTransform> nativeShareBtnTrans;
  platform::Ref<platform::ui::RectTransform> facebookShareBtnTrans;
  platform::Ref<platform::ui::RectTransform> twitterShareBtnTrans;
  platform::Ref<platform::ui::Text> currentLevelTxt;
  platform::Ref<platform::ui::Text> totalCoinsTxt;
  /// The environment panel, opened by the play button.
  platform::Ref<Tarquel::EnvironmentViewController> environmentViewControl;
  /// The settings toggle: 1 closed, -1 open.
  int settingButtonTurn = 1;

  static void Describe(platform::Fields<HomeViewController>& f);

  /// Called by the screen manager when the "Home" scene starts.
  void OnShow();
  /// Puts every animated element back at its hidden place, ready for the next OnShow.
  void OnDisable() override;

  /// Called by a sub-panel's close button: the title and the bottom buttons come back.
  void OnSubViewClose();

  void PlayBtn();
  void CharacterBtn();

 private:
  platform::Task CRShowingBottomButtons();
  platform::Task CRHandlePlayBtn();
};

}  // namespace Tarquel
