#pragma once
// The nine cells of the daily reward row. A member's name is part of the cell's store keys
// (CLAIMED_DAY_3, TIME_DAY_3) and of its label ("DAY 3"), so the names are fixed.
#include <cstdint>
#include <string_view>

#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

enum DayItem : int32_t { DAY_1 = 0, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_8, DAY_9 };

inline constexpr int kDayCount = 9;

/// "DAY_1" .. "DAY_9"; empty for a value outside the enumeration.
std::string_view DayItemName(DayItem day);

}  // namespace Tarquel

template <>
struct platform::EnumNames<Tarquel::DayItem> {
  static constexpr const char* names[] = {"DAY_1", "DAY_2", "DAY_3", "DAY_4", "DAY_5",
                                          "DAY_6", "DAY_7", "DAY_8", "DAY_9"};
};
