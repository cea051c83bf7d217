/*
 * Loads the daily reward table from JSON and accepts it only with one row per day, in day order,
 * each paying a coin or more. The checks go from file to object to row count to single rows, and
 * the first failure returns its error, so no partly valid table gets out. DayItemName words the
 * order error and also builds the cells' store keys.
 */
#include "services/DailyRewardManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace Tarquel {

std::string_view DayItemName(DayItem day) {
  const auto& names = platform::EnumNames<DayItem>::names;
  const int i = static_cast<int>(day);
  return i >= 0 && i < kDayCount ? std::string_view(names[i]) : std::string_view();
}

platform::Result<std::vector<DailyRewardItem>> LoadDailyRewardItems(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) return platform::Error{where + ": cannot be read"};
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // ends in the error below.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("dailyRewardItems"))
    return platform::Error{where + ": expected {\"dailyRewardItems\": [...]}"};
  platform::LoadContext ctx;
  ctx.file = where;
  ctx.field = "dailyRewardItems";
  std::vector<DailyRewardItem> items;
  if (platform::Status s = platform::FieldTraits<std::vector<DailyRewardItem>>::Load(items, json["dailyRewardItems"], ctx); !s)
    return s.error();
  if (items.size() != kDayCount)
    return platform::Error{where + ": dailyRewardItems: expected " + std::to_string(kDayCount) + " rows, one per day, found " +
                           std::to_string(items.size())};
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string row = where + ": dailyRewardItems[" + std::to_string(i) + "]";
    // Row i must hold the day whose value is i, since the panel pairs rows and cells by index.
    if (items[i].DayItem != static_cast<DayItem>(i))
      return platform::Error{row + ".DayItem: expected " + std::string(DayItemName(static_cast<DayItem>(i))) +
                             " (the rows go in day order)"};
    if (items[i].RewardedCoins < 1) return platform::Error{row + ".RewardedCoins: expected 1 or more coins"};
  }
  return items;
}

}  // namespace Tarquel
