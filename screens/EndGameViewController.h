#pragma once
// The end-of-level screen, for both game over and level completed: the result, the next level, the
// run's coins to claim (or to double first with a rewarded video), and the ways on: play, share,
// characters, home. The run's coins reach the total only through the claim button.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/CoinFlight.h"

namespace Tarquel {

class EndGameViewController : public platform::ComponentT<EndGameViewController> {
 public:
  platform::Ref<platform::ui::RectTransform> topBarTrans;
  platform::Ref<platform::ui::Text> nextLevelTxt;
  platform::Ref<platform::ui::Text> totalCoinsTxt;
  platform::Ref<platform::ui::Text> levelResultTxt;
  /// The coin bar: collected coins, the claim button and the double-coins button.
  platform::Ref<platform::ui::CanvasGroup> midBarCanvasGroup;
  platform::Ref<platform::ui::Text> collectedCoinsTxt;
  platform::Ref<platform::GameObject> doubleCoinsBtn;
  platform::Ref<platform::ui::RectTransform> playBtnTrans;
  platform::Ref<platform::ui::Text> playTxt;
  platform::Ref<platform::ui::RectTransform> shareBtnTrans;
  platform::Ref<platform::ui::RectTransform> characterBtnTrans;
  platform::Ref<platform::ui::RectTransform> homeBtnTrans;
  /// Carries the claimed coins to the total; none claims without the flight.
  platform::Ref<CoinFlight> coinFlight;

  static void Describe(platform::Fields<EndGameViewController>& f);

  /// Called by the in-game screen right after it activates this one.
  void OnShow();
  /// The coin texts follow the balances, which coin counts change over time.
  void Update() override;
  /// Puts every animated element back at its hidden place, ready for the next OnShow.
  void OnDisable() override;

  /// Adds the run's coins to the total, 0.3 s (scaled) later: all of them, including those of a
  /// doubling that is still counting up.
  void ClaimBtn();
  /// Asks for a rewarded video; the ad service doubles the run's coins when it was watched.
  void DoubleCoinsBtn();
  void PlayBtn();
  void ShareBtn();
  void CharacterBtn();
  void HomeBtn();

 private:
  platform::Task CRShowBottomBtns();
  platform::Task CRShowMidBar();
};

}  // namespace Tarquel
