#pragma once
// Stateless easing curves: each maps progress t (normally 0..1) to an eased blend factor.
// Arguments are never clamped; the formulas apply as they stand outside 0..1 (EaseInQuad(2) == 4).
#include "gameplay/LerpType.h"

namespace Tarquel {

class EasyType {
 public:
  EasyType() = delete;

  static float Liner(float t);
  static float EaseInQuad(float t);
  static float EaseOutQuad(float t);
  static float EaseInOutQuad(float t);
  static float EaseInCubic(float t);
  static float EaseOutCubic(float t);
  static float EaseInOutCubic(float t);
  static float EaseInQuart(float t);
  static float EaseOutQuart(float t);
  static float EaseInOutQuart(float t);
  static float EaseInQuint(float t);
  static float EaseOutQuint(float t);
  static float EaseInOutQuint(float t);

  // The elastic curves are quotients with a removable singularity; at that one point each returns the
  // limit of the curve, so an animation passing through it does not jump:
  //   EaseInElastic(t) = (0.04 - 0.04/t) sin(25t) + 1; (0.04 - 0.04/t) sin(25t) -> -0.04 * 25 = -1 as t -> 0,
  //     so EaseInElastic(0) = 0.
  //   EaseOutElastic(t) = (0.04 t/u) sin(25u), u = t - 1; sin(25u)/u -> 25 as u -> 0,
  //     so EaseOutElastic(1) = 0.04 * 1 * 25 = 1.
  //   EaseInOutElastic, v = t - 0.5: (0.02 -+ 0.01/v) sin(50v) -> -0.01 * 50 = -0.5 from either side,
  //     so the v = 0 branch gives -0.5 + 1 and EaseInOutElastic(0.5) = 0.5.
  static float EaseInElastic(float t);
  static float EaseOutElastic(float t);
  static float EaseInOutElastic(float t);

  /// The curve `lerpType` names, at t; Liner and any value outside 0..15 give t unchanged.
  static float MatchedLerpType(LerpType lerpType, float t);
};

}  // namespace Tarquel
