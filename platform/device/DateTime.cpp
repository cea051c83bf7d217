/*
 * Turns civil dates into a count of seconds since 1970 and back, so that differences and shifts
 * become plain integer arithmetic. SecondsBetween subtracts two such counts; AddSeconds adds to
 * one, splits the sum into a day and a time of day, and rebuilds the fields. Only ParseColonText
 * checks its result with IsValid; the arithmetic takes its arguments as already valid.
 */
#include "platform/device/DateTime.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date, and back; the era arithmetic handles any year exactly.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last in its year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // March is month 0 here; for 1 April the month is 1 and (153 + 2) / 5 gives the 31 days of
  // March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, DateTime& out) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days come out before the division: the era's last day, 146096, gives 145999 / 365 = 399,
  // not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  out.year = static_cast<int>(yoe + era * 400 + (m <= 2));
  out.month = static_cast<int>(m);
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

int64_t ToSeconds(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 +
         t.second;
}

}  // namespace

// The month is tested before the day because DaysInMonth uses it as an array index.
bool IsValid(const DateTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 &&
         t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

int64_t SecondsBetween(const DateTime& from, const DateTime& to) { return ToSeconds(to) - ToSeconds(from); }

DateTime AddSeconds(const DateTime& time, int64_t seconds) {
  const int64_t total = ToSeconds(time) + seconds;
  // Division truncates toward zero: a total of -1 gives day 0 and rest -1, corrected below to day
  // -1, 23:59:59.
  int64_t days = total / kSecondsPerDay;
  int64_t rest = total % kSecondsPerDay;
  if (rest < 0) rest += kSecondsPerDay, --days;  // times before 1970 still split into a day and 0..86399
  DateTime out;
  CivilFromDays(days, out);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest % 3600 / 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

std::string ToColonText(const DateTime& t) {
  std::string text;
  for (int part : {t.year, t.month, t.day, t.hour, t.minute, t.second}) {
    if (!text.empty()) text += ':';
    text += std::to_string(part);
  }
  return text;
}

std::optional<DateTime> ParseColonText(std::string_view text) {
  int parts[6];
  for (int i = 0; i < 6; ++i) {
    const size_t end = std::min(text.find(':'), text.size());
    const std::string_view part = text.substr(0, end);
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    if (i < 5 && end == text.size()) return std::nullopt;  // fewer than six parts
    // The last part may have no ':' after it; the min then keeps the removal within the text.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  const DateTime t{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  if (!IsValid(t)) return std::nullopt;
  return t;
}

}  // namespace platform
