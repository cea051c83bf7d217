#pragma once
// The selector of an easing curve. It is a plain 32-bit enumeration, not an enum class, because authored
// content may hold any integer here and values outside 0..15 must survive to mean "linear".
#include <cstdint>

namespace Tarquel {

enum LerpType : int32_t {
  Liner = 0,  // the linear curve; the name is spelled as authored content spells it
  EaseInQuad = 1,
  EaseOutQuad = 2,
  EaseInOutQuad = 3,
  EaseInCubic = 4,
  EaseOutCubic = 5,
  EaseInOutCubic = 6,
  EaseInQuart = 7,
  EaseOutQuart = 8,
  EaseInOutQuart = 9,
  EaseInQuint = 10,
  EaseOutQuint = 11,
  EaseInOutQuint = 12,
  EaseInElastic = 13,
  EaseOutElastic = 14,
  EaseInOutElastic = 15,
};

}  // namespace Tarquel
