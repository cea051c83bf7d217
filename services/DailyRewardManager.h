#pragma once
// The daily reward table on the service hub: the coins of each of the nine days, in day order.
#include <filesystem>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Result.h"
#include "services/DailyRewardItem.h"

namespace Tarquel {

class DailyRewardManager : public platform::ComponentT<DailyRewardManager> {
 public:
  /// One row per day, DAY_1 first (LoadDailyRewardItems checks the order).
  std::vector<DailyRewardItem> dailyRewardItems;

  const std::vector<DailyRewardItem>& DailyRewardItems() const { return dailyRewardItems; }

  static void Describe(platform::Fields<DailyRewardManager>& f) {
    f("dailyRewardItems", &DailyRewardManager::dailyRewardItems);
  }
};

/// Reads {"dailyRewardItems": [{"DayItem": "DAY_1", "RewardedCoins": 50}, ...]}: exactly nine rows,
/// DAY_1 to DAY_9 in order, each paying at least one coin. The error names the file and the row.
platform::Result<std::vector<DailyRewardItem>> LoadDailyRewardItems(const std::filesystem::path& file);

}  // namespace Tarquel
