#include "gameplay/EasyType.h"

#include <cmath>

namespace Tarquel {

// Polynomials stay in float on purpose: the animations that use them were tuned on 32-bit arithmetic.

float EasyType::Liner(float t) { return t; }
float EasyType::EaseInQuad(float t) { return t * t; }
float EasyType::EaseOutQuad(float t) { return t * (2.0f - t); }
float EasyType::EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }
float EasyType::EaseInCubic(float t) { return t * t * t; }

float EasyType::EaseOutCubic(float t) {
  const float u = t - 1.0f;
  return u * u * u + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
  if (t < 0.5f) return 4.0f * t * t * t;
  return (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
}

float EasyType::EaseInQuart(float t) { return t * t * t * t; }

float EasyType::EaseOutQuart(float t) {
  const float u = t - 1.0f;
  return 1.0f - u * u * u * u;
}

float EasyType::EaseInOutQuart(float t) {
  if (t < 0.5f) return 8.0f * t * t * t * t;
  const float u = t - 1.0f;
  return 1.0f - 8.0f * u * u * u * u;
}

float EasyType::EaseInQuint(float t) { return t * t * t * t * t; }

float EasyType::EaseOutQuint(float t) {
  const float u = t - 1.0f;
  return 1.0f + u * u * u * u * u;
}

float EasyType::EaseInOutQuint(float t) {
  if (t < 0.5f) return 16.0f * t * t * t * t * t;
  const float u = t - 1.0f;
  return 1.0f + 16.0f * u * u * u * u * u;
}

// Elastic curves: bracket factor in float, sine of the float argument and the product in double,
// rounded to float once at the end.

float EasyType::EaseInElastic(float t) {
  if (t == 0.0f) return 0.0f;  // limit of the curve, see the header
  const float factor = 0.04f - 0.04f / t;
  const float arg = 25.0f * t;
  return static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(arg)) + 1.0);
}

float EasyType::EaseOutElastic(float t) {
  const float u = t - 1.0f;
  if (u == 0.0f) return 1.0f;  // limit of the curve, see the header
  const float factor = 0.04f * t / u;
  const float arg = 25.0f * u;
  return static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(arg)));
}

float EasyType::EaseInOutElastic(float t) {
  const float v = t - 0.5f;
  const float arg = 50.0f * v;
  if (v < 0.0f) {
    const float factor = 0.02f + 0.01f / v;
    return static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(arg)));
  }
  if (v == 0.0f) return 0.5f;  // limit of the curve from either side, see the header
  const float factor = 0.02f - 0.01f / v;
  return static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(arg)) + 1.0);
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
  // Qualified names: inside the class the bare member names are the curve functions.
  switch (lerpType) {
    case LerpType::EaseInQuad: return EaseInQuad(t);
    case LerpType::EaseOutQuad: return EaseOutQuad(t);
    case LerpType::EaseInOutQuad: return EaseInOutQuad(t);
    case LerpType::EaseInCubic: return EaseInCubic(t);
    case LerpType::EaseOutCubic: return EaseOutCubic(t);
    case LerpType::EaseInOutCubic: return EaseInOutCubic(t);
    case LerpType::EaseInQuart: return EaseInQuart(t);
    case LerpType::EaseOutQuart: return EaseOutQuart(t);
    case LerpType::EaseInOutQuart: return EaseInOutQuart(t);
    case LerpType::EaseInQuint: return EaseInQuint(t);
    case LerpType::EaseOutQuint: return EaseOutQuint(t);
    case LerpType::EaseInOutQuint: return EaseInOutQuint(t);
    case LerpType::EaseInElastic: return EaseInElastic(t);
    case LerpType::EaseOutElastic: return EaseOutElastic(t);
    case LerpType::EaseInOutElastic: return EaseInOutElastic(t);
    case LerpType::Liner:
    default: return t;
  }
}

}  // namespace Tarquel
