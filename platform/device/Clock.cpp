/*
 * Reads from one of three sources, tried in order: fixed time, simulated clock, system clock. Each
 * mode setter clears the optional of the others, so at most one test mode is set.
 */
#include "platform/device/Clock.h"

#include <cmath>
#include <ctime>

namespace platform {

Clock::Reading Clock::Read() const {
  if (fixed_) return {*fixed_, 0};
  if (simulatedStart_) {
    const double elapsed = elapsed_ ? elapsed_() : 0;
    // Whole seconds move the calendar and the rest becomes the fraction: 12.75 elapsed with a
    // shift of 60 gives start plus 72 seconds and 0.75.
    const double whole = std::floor(elapsed);
    return {AddSeconds(*simulatedStart_, static_cast<int64_t>(whole) + shift_), elapsed - whole};
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Shift before converting, so the local time zone rules of the shifted moment apply.
  const std::time_t seconds = now.tv_sec + static_cast<std::time_t>(shift_);
  std::tm local{};
  localtime_r(&seconds, &local);
  const DateTime time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec};  // a leap second reads as the second before it
  return {time, static_cast<double>(now.tv_nsec) / 1e9};
}

void Clock::SetFixed(const DateTime& time) {
  simulatedStart_.reset();
  fixed_ = time;
}

void Clock::SetSimulated(const DateTime& start, std::function<double()> elapsedSeconds) {
  fixed_.reset();
  simulatedStart_ = start;
  elapsed_ = std::move(elapsedSeconds);
  shift_ = 0;
}

void Clock::Advance(int64_t seconds) {
  // A fixed time is moved in place, because Read ignores shift_ in that mode.
  if (fixed_) fixed_ = AddSeconds(*fixed_, seconds);
  else shift_ += seconds;
}

void Clock::UseSystemTime() {
  fixed_.reset();
  simulatedStart_.reset();
  elapsed_ = nullptr;
  shift_ = 0;
}

}  // namespace platform
