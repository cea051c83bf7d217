/*
 * Vector, rotation and number helpers that settle edge cases such as zero-length vectors, rounding
 * ties and gimbal lock. QuaternionFromEuler and EulerFromQuaternion rely on one axis order, so
 * they must change together; the angles read back may differ from those put in while describing
 * the same rotation.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Color LerpColor(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vector3 Normalize(const Vector3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vector3(0.0f);
}

Vector2 Normalize(const Vector2& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vector2(0.0f);
}

// Needs n of unit length: d = (1, -1, 0) and n = (0, 1, 0) give a dot product of -1 and the result
// (1, 1, 0).
Vector3 Reflect(const Vector3& d, const Vector3& n) { return d - 2.0f * glm::dot(d, n) * n; }

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float RoundHalfEven(float value) { return std::nearbyint(value); }  // default FE_TONEAREST is half-to-even

int RoundToInt(float value) { return static_cast<int>(RoundHalfEven(value)); }

std::string FormatFloat(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

Quaternion QuaternionFromEuler(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above, and this brings it
  // to 0; -90 simply becomes 270.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vector3 EulerFromQuaternion(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // This element equals -sin(x). As it nears 1 or -1, cos(x) nears zero and the atan2 arguments
  // for y and z vanish with it, hence the second branch.
  const float r12 = m[2][1];
  float x, y, z;
  if (std::fabs(r12) < 0.99999f) {
    x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: z folds into y.
    x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalize(forward);
  if (f == Vector3(0.0f)) return Quaternion(1, 0, 0, 0);
  Vector3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so the x axis stands in for up:
  // forward (0, 1, 0) then gives r = (0, 0, 1).
  if (glm::length(r) < 1e-5f) r = glm::cross(Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::quat_cast(m);
}

}  // namespace platform
