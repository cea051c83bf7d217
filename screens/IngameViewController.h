#pragma once
// The in-game screen, which holds the playing, revive and end-of-level screens.
// For now it shows the playing screen's top bar and, so that a run can be left, the end-of-level
// screen's buttons; the switch that follows the game session replaces that once the session exists.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "screens/PlayingViewController.h"

namespace Tarquel {

class IngameViewController : public platform::ComponentT<IngameViewController> {
 public:
  // The three sub-screens' objects; their controllers arrive with the playing and end-of-level screens.
  platform::Ref<platform::GameObject> playingView;
  platform::Ref<platform::GameObject> reviveView;
  platform::Ref<platform::GameObject> endGameView;
  platform::Ref<Tarquel::PlayingViewController> playingViewControl;
  /// The playing screen, through which the session shows the level progress.
  Tarquel::PlayingViewController* PlayingViewControl() const { return playingViewControl.get(); }
  platform::Ref<platform::ui::RectTransform> playingTopBarTrans;  ///< the playing screen's topBarTrans
  platform::Ref<platform::ui::RectTransform> playBtnTrans;
  platform::Ref<platform::ui::RectTransform> shareBtnTrans;
  platform::Ref<platform::ui::RectTransform> characterBtnTrans;
  platform::Ref<platform::ui::RectTransform> homeBtnTrans;

  platform::Status Bind(const platform::ui::Layout& layout);

  /// Called by the screen manager when the "Ingame" scene starts.
  void OnShow();
  void OnDisable() override;

  // The end-of-level screen's scene changes.
  void PlayBtn();
  void CharacterBtn();
  void HomeBtn();
};

}  // namespace Tarquel
