#pragma once
// Vector and number helpers whose exact rules the game relies on.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

/// RGBA with four floats in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend bool operator==(const Color&, const Color&) = default;
  glm::vec4 ToVec4() const { return {r, g, b, a}; }
};

/// Per-channel blend from a to b with the factor clamped to 0..1.
Color LerpColor(const Color& a, const Color& b, float t);

/// Unit vector, or zero for a vector of length 0.00001 or less.
Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);

/// Reflection of direction d about surface normal n: d - 2 (d . n) n.
Vector3 Reflect(const Vector3& d, const Vector3& n);

/// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);

/// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfEven(float value);
int RoundToInt(float value);

/// The shortest decimal text that reads back as the same float (5 -> "5", 2.5 -> "2.5").
std::string FormatFloat(float value);

/// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quaternion QuaternionFromEuler(const Vector3& degrees);
/// Euler angles in degrees, each in [0, 360), of the same z-x-y convention.
Vector3 EulerFromQuaternion(const Quaternion& q);
/// Rotation whose forward (+z) axis points along `forward`, keeping `up` as near as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

}  // namespace platform
