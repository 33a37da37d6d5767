#pragma once
// Vector and rotation types shared by the whole program. The ground plane is
// x-z with y up; yaw is measured about +y with 0 facing +z and 90 facing +x.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // note: glm's constructor order is (w, x, y, z)
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Vec4 ToVec4() const { return {r, g, b, a}; }
};

namespace math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

inline Quat Identity() { return Quat(1, 0, 0, 0); }
// A quaternion from components given in (x, y, z, w) order.
inline Quat QuatXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }
// Rotation by Euler angles in degrees, applied z, then x, then y (yaw last).
Quat Euler(float xDeg, float yDeg, float zDeg);
inline Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
// Euler angles in degrees (each in [0, 360)) of a rotation built as above.
Vec3 EulerAngles(const Quat& q);
// Yaw that faces a direction on the ground plane.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float Angle(const Vec3& a, const Vec3& b);  // degrees, 0..180
float Angle(const Quat& a, const Quat& b);  // degrees, 0..180
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);
float MoveTowards(float from, float to, float maxDelta);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline Vec3 Forward(const Quat& q) { return q * Vec3(0, 0, 1); }
inline Vec3 Right(const Quat& q) { return q * Vec3(1, 0, 0); }
inline Vec3 Up(const Quat& q) { return q * Vec3(0, 1, 0); }
inline float Length(const Vec3& v) { return glm::length(v); }
// v scaled to length 1; the zero vector stays zero.
Vec3 Normalized(const Vec3& v);

}  // namespace math
}  // namespace engine
