#pragma once
// The daily reward panel of the home screen: the row of nine cells, the current day's coins, the
// claim button with its countdown, the free-coins button and the close button.
//
// The panel sits on the long-lived interface with the home screen, whose OnShow runs once per entry
// into the "Home" scene; that OnShow calls ResetForSceneEntry, so the current day and the cells are
// worked out afresh from the store after every load of the scene, while closing and reopening the
// panel within one scene keeps them.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "services/CoinFlight.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "services/DailyRewardItemController.h"
#include "services/MediationAdController.h"

// Complete types: copying the component copies its checked references to them.
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class DailyRewardViewController : public platform::ComponentT<DailyRewardViewController> {
 public:
  /// The sliding panel: shown at x 0, put away at x 700.
  platform::Ref<platform::ui::RectTransform> dailyRewardPanelTrans;
  /// The dimming backdrop behind the panel.
  platform::Ref<platform::GameObject> blackPanel;
  /// The current day's coins.
  platform::Ref<platform::ui::Text> nextRewardCoinTxt;
  platform::Ref<platform::ui::Button> claimBtn;
  /// "CLAIM", or the countdown to the current day.
  platform::Ref<platform::ui::Text> claimTxt;
  platform::Ref<platform::GameObject> freeCoinsBtn;
  /// Carries a claimed day's coins to `coinCounter` (the home screen's total); either none: no flight.
  platform::Ref<CoinFlight> coinFlight;
  platform::Ref<platform::ui::RectTransform> coinCounter;
  /// The cells in day order, as many as the reward table has rows.
  std::vector<platform::Ref<DailyRewardItemController>> dailyRewardItemControls;
  /// The free-coins limiter; the hub's, which outlives the 120-second cool-down (taken from the
  /// hub's ad service when not authored).
  platform::Ref<MediationAdController> mediationAdController;

  /// Index of the current day's cell; -1 until the panel is first shown in a scene.
  int32_t currentIndex = -1;
  /// The cells have been filled from the reward table.
  bool isFillItemValues = false;

  static constexpr float kShownX = 0;
  static constexpr float kHiddenX = 700;

  /// True while the current day can be claimed (as of the last frame).
  bool IsRewardAvailable() const { return isRewardAvailable_; }

  /// Called by the home screen after it activates the panel.
  void OnShow();
  void ClaimBtn();
  void FreeCoinsBtn();
  void CloseBtn();
  /// The countdown or "CLAIM", and whether the free-coins button shows.
  void Update() override;

  /// The state a new load of the home scene starts from: no current day, cells not filled.
  void ResetForSceneEntry();

  /// {"open", "currentIndex", "IsRewardAvailable", "claimText", "nextRewardCoins", "claimed": [9 flags],
  /// "freeCoins"}.
  void Report(nlohmann::json& out) const;

  static void Describe(platform::Fields<DailyRewardViewController>& f) {
    f("dailyRewardPanelTrans", &DailyRewardViewController::dailyRewardPanelTrans)(
        "blackPanel", &DailyRewardViewController::blackPanel)("nextRewardCoinTxt",
                                                              &DailyRewardViewController::nextRewardCoinTxt)(
        "claimBtn", &DailyRewardViewController::claimBtn)("claimTxt", &DailyRewardViewController::claimTxt)(
        "freeCoinsBtn", &DailyRewardViewController::freeCoinsBtn)(
        "dailyRewardItemControls", &DailyRewardViewController::dailyRewardItemControls)(
        "mediationAdController", &DailyRewardViewController::mediationAdController)(
        "coinFlight", &DailyRewardViewController::coinFlight)("coinCounter", &DailyRewardViewController::coinCounter);
    f.Handler("ClaimBtn", &DailyRewardViewController::ClaimBtn);
    f.Handler("FreeCoinsBtn", &DailyRewardViewController::FreeCoinsBtn);
    f.Handler("CloseBtn", &DailyRewardViewController::CloseBtn);
  }

 private:
  int32_t CoinsOf(int32_t index) const;
  MediationAdController* Limiter();

  bool isRewardAvailable_ = false;
};

}  // namespace Tarquel
