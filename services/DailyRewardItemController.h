#pragma once
// One cell of the daily reward row: its label, its coins, its claimed overlay, and its two store
// entries (CLAIMED_<day> and TIME_<day>). The cell's wait is counted from the local time stored
// under TIME_<day>: every day after the first becomes claimable 24 hours after that moment.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "services/DayItem.h"

#include "platform/ui/Text.h"

namespace Tarquel {

class DailyRewardItemController : public platform::ComponentT<DailyRewardItemController> {
 public:
  /// The day's label ("DAY 4").
  platform::Ref<platform::ui::Text> rewardDayTxt;
  /// The day's coins.
  platform::Ref<platform::ui::Text> rewardedCoinTxt;
  /// The overlay that marks the day claimed.
  platform::Ref<platform::GameObject> claimedPanel;
  /// Which day the cell shows; set by SetValues.
  Tarquel::DayItem dayItem = DAY_1;

  /// Seconds every day after the first waits from its stored time.
  static constexpr double kWaitSeconds = 24.0 * 60 * 60;

  /// "CLAIMED_" and the day's member name, for example CLAIMED_DAY_3.
  std::string IS_CLAIMED_PPK() const;
  /// "TIME_" and the day's member name, for example TIME_DAY_3.
  std::string SAVED_DAY_TIME_PPK() const;
  /// The integer under IS_CLAIMED_PPK (default 0) is 1.
  bool IsClaimed() const;

  /// Shows `day` with `rewardedCoins`, its claimed overlay from the store, and for DAY_1 stores
  /// the time now when no time is stored yet.
  void SetValues(Tarquel::DayItem day, int32_t rewardedCoins);
  /// Stores the local time now under SAVED_DAY_TIME_PPK ("2024:5:9:7:5:3", no leading zeros).
  void SetDayTimeValue();
  /// Stores 1 under IS_CLAIMED_PPK and shows the overlay.
  void SetClaimReward();
  /// Stores 0 under IS_CLAIMED_PPK and hides the overlay.
  void ResetValues();
  /// Seconds until the day can be claimed; 0 for DAY_1 and once the wait is over. A clock set back
  /// before the stored time makes the wait longer than a day. A stored time that cannot be read
  /// (damaged store, hand-edited value) counts as claimable: it is replaced by a time one full wait
  /// ago, with one warning naming the key and the text, so the day stays claimable.
  double TimeRemains();

  static void Describe(platform::Fields<DailyRewardItemController>& f) {
    f("rewardDayTxt", &DailyRewardItemController::rewardDayTxt)("rewardedCoinTxt",
                                                                &DailyRewardItemController::rewardedCoinTxt)(
        "claimedPanel", &DailyRewardItemController::claimedPanel);
  }
};

}  // namespace Tarquel
