#pragma once
// Formatting helpers without state: the claim button's countdown and distances.
#include <string>

namespace Tarquel {

class Utilities {
 public:
  Utilities() = delete;
  /// "hours:minutes:seconds", plain decimals without leading zeros. Hours and minutes come from the
  /// whole seconds; the seconds part is the fractional remainder of seconds / 60 rounded with halves
  /// to even, so 0.4 s short of a day reads 23:59:60.
  static std::string SecondsToTimeFormat(double seconds);
  /// As SecondsToTimeFormat without the hours: "minutes:seconds".
  static std::string SecondsToMinutesFormat(double seconds);
  /// "1.23 KM" from 1000 up (two decimals), else the rounded metres: "13 M".
  static std::string FloatToMeters(float distance);
};

}  // namespace Tarquel
