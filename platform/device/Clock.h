#pragma once
// The device's local date and time, with a test mode that fixes it or moves it by hand.
#include <cstdint>
#include <optional>

#include "platform/device/DateTime.h"

namespace platform {

class Clock {
 public:
  /// Local wall-clock time now: the system's (shifted by Advance), or the fixed time in test mode.
  DateTime Now() const;

  /// Test mode: Now() returns `time` until it is advanced or the clock goes back to system time.
  void SetFixed(const DateTime& time);

  /// Moves the clock by `seconds` (either sign): the fixed time in test mode, otherwise the system
  /// time as read through this clock, as when the player sets the device clock.
  void Advance(int64_t seconds);

  /// Back to the system time, without any shift.
  void UseSystemTime();

  bool IsFixed() const { return fixed_.has_value(); }

 private:
  std::optional<DateTime> fixed_;
  int64_t shift_ = 0;  // seconds added to the system time
};

}  // namespace platform
