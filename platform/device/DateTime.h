#pragma once
// A local wall-clock date and time, and the calendar arithmetic on it. Differences are taken between
// the wall-clock readings themselves (proleptic Gregorian calendar, every day 86400 s), so a
// daylight-saving change between two readings does not shift the result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DateTime {
  int year = 1970;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..days in the month
  int hour = 0;   ///< 0..23
  int minute = 0;
  int second = 0;

  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

/// True when every field is inside its range (29 February only in leap years).
bool IsValid(const DateTime& time);

/// Seconds from `from` to `to`; negative when `to` is earlier.
int64_t SecondsBetween(const DateTime& from, const DateTime& to);

/// `time` moved by `seconds` (either sign), across day, month and year ends.
DateTime AddSeconds(const DateTime& time, int64_t seconds);

/// "year:month:day:hour:minute:second", plain decimals without leading zeros (2024:5:9:7:5:3).
std::string ToColonText(const DateTime& time);

/// Reads ToColonText's form: the first six ':'-separated parts as integers, later parts ignored.
/// None when a part is missing or not an integer, or the date does not exist.
std::optional<DateTime> ParseColonText(std::string_view text);

}  // namespace platform
