#include "platform/device/Clock.h"

#include <ctime>

namespace platform {

DateTime Clock::Now() const {
  if (fixed_) return *fixed_;
  // Shift before converting, so the local time zone rules of the shifted moment apply.
  const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(shift_);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          local.tm_sec > 59 ? 59 : local.tm_sec};  // a leap second reads as the second before it
}

void Clock::SetFixed(const DateTime& time) { fixed_ = time; }

void Clock::Advance(int64_t seconds) {
  if (fixed_) fixed_ = AddSeconds(*fixed_, seconds);
  else shift_ += seconds;
}

void Clock::UseSystemTime() {
  fixed_.reset();
  shift_ = 0;
}

}  // namespace platform
