#pragma once
// One authored row of the daily reward table: a day and the coins it pays.
#include <cstdint>

#include "platform/core/ComponentRegistry.h"
#include "services/DayItem.h"

namespace Tarquel {

struct DailyRewardItem {
  Tarquel::DayItem DayItem = DAY_1;
  int32_t RewardedCoins = 0;

  Tarquel::DayItem GetDayItem() const { return DayItem; }
  int32_t GetRewardedCoins() const { return RewardedCoins; }

  static void Describe(platform::Fields<DailyRewardItem>& f) {
    f("DayItem", &DailyRewardItem::DayItem)("RewardedCoins", &DailyRewardItem::RewardedCoins);
  }
};

}  // namespace Tarquel
