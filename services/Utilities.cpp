#include "services/Utilities.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/Math.h"

namespace Tarquel {

namespace {
struct MinutesSeconds {
  int64_t n;  // whole seconds, truncated toward zero
  int64_t minutes;
  int64_t secs;
};

MinutesSeconds Split(double seconds) {
  const int64_t n = static_cast<int64_t>(seconds);
  // The remainder keeps the fraction; rounding it can reach 60, which is shown as it is.
  const double secs = std::nearbyint(std::fmod(seconds, 60.0));
  return {n, (n % 3600) / 60, static_cast<int64_t>(secs)};
}
}  // namespace

std::string Utilities::SecondsToTimeFormat(double seconds) {
  const MinutesSeconds m = Split(seconds);
  return std::to_string(m.n / 3600) + ":" + std::to_string(m.minutes) + ":" + std::to_string(m.secs);
}

std::string Utilities::SecondsToMinutesFormat(double seconds) {
  const MinutesSeconds m = Split(seconds);
  return std::to_string(m.minutes) + ":" + std::to_string(m.secs);
}

std::string Utilities::FloatToMeters(float distance) {
  char text[48];
  if (distance >= 1000) {
    std::snprintf(text, sizeof text, "%.2f KM", static_cast<double>(distance / 1000));
    return text;
  }
  return std::to_string(static_cast<int64_t>(platform::RoundHalfEven(distance))) + " M";
}

}  // namespace Tarquel
