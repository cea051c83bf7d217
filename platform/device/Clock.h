#pragma once
// The device's local date and time, with test modes that fix it, move it by hand, or let it run
// with a simulated clock (the headless runner's real time, so a run reads the same times however
// fast it plays).
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/device/DateTime.h"

namespace platform {

class Clock {
 public:
  /// A reading with the part of a second the calendar fields leave out.
  struct Reading {
    DateTime time;
    double fraction = 0;  ///< 0 <= fraction < 1
  };

  /// Local wall-clock time now: the system's (shifted by Advance), the fixed time in test mode, or
  /// the simulated clock's start plus its elapsed seconds.
  DateTime Now() const { return Read().time; }
  /// Now(), with the fraction of the current second (0 for a fixed time).
  Reading Read() const;

  /// Test mode: Now() returns `time` until it is advanced or the clock goes back to system time.
  void SetFixed(const DateTime& time);

  /// Runs from `start`, moved on by `elapsedSeconds()` (never decreasing, in seconds); Advance still
  /// shifts it.
  void SetSimulated(const DateTime& start, std::function<double()> elapsedSeconds);

  /// Moves the clock by `seconds` (either sign): the fixed time in test mode, otherwise the time
  /// as read through this clock, as when the player sets the device clock.
  void Advance(int64_t seconds);

  /// Back to the system time, without any shift.
  void UseSystemTime();

  bool IsFixed() const { return fixed_.has_value(); }

 private:
  std::optional<DateTime> fixed_;
  std::optional<DateTime> simulatedStart_;
  std::function<double()> elapsed_;
  int64_t shift_ = 0;  // seconds added to the system or simulated time
};

}  // namespace platform
