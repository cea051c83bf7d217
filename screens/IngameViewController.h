#pragma once
// The in-game screen: shows exactly one of its three sub-screens (playing, revive, end of level),
// following the game session's state event.
#include "gameplay/IngameState.h"
#include "gameplay/StaticEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ComponentRegistry.h"
#include "screens/EndGameViewController.h"
#include "screens/PlayingViewController.h"
#include "screens/ReviveViewController.h"

namespace Tarquel {

class IngameViewController : public platform::ComponentT<IngameViewController> {
 public:
  platform::Ref<Tarquel::PlayingViewController> playingViewControl;
  platform::Ref<Tarquel::ReviveViewController> reviveViewControl;
  platform::Ref<Tarquel::EndGameViewController> endGameViewControl;

  /// The playing screen, through which the session shows the level progress.
  Tarquel::PlayingViewController* PlayingViewControl() const { return playingViewControl.get(); }
  Tarquel::ReviveViewController* ReviveViewControl() const { return reviveViewControl.get(); }
  Tarquel::EndGameViewController* EndGameViewControl() const { return endGameViewControl.get(); }

  /// Puts the three sub-screen controllers (and the stop-bouncing button's holder) on the layout's
  static void Describe(platform::Fields<IngameViewController>& f);

  /// Called by the screen manager when the "Ingame" scene starts: listens to the session's state.
  void OnShow();
  /// Stops listening (the "Loading" scene deactivates this screen), so each load listens once.
  void OnDisable() override;

  /// Playing at once; revive, game over and completed level 0.3 s (scaled) later.
  void GameManager_GameStateChanged(Tarquel::IngameState state);

 private:
  platform::Task CRShowReviveView();
  platform::Task CRShowEndGameView();

  StaticEvent<Tarquel::IngameState>::Token subscription_ = 0;
};

}  // namespace Tarquel
