/*
 * Builds, reads back, compares and steps rotations and vectors, taking and giving angles in
 * degrees. Several functions catch near-zero lengths before dividing, and both Angle functions
 * keep the cosine in range, since acos beyond it gives NaN.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine::math {

Quat Euler(float xDeg, float yDeg, float zDeg) {
  const Quat qx = glm::angleAxis(xDeg * Deg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(yDeg * Deg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(zDeg * Deg2Rad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle such as -0.00001 rounds to 360 as a float when 360 is added; it becomes
  // 0 to stay below 360.
  if (d >= 359.9999f) d = 0;
  return d;
}

Vec3 EulerAngles(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of qy * qx * qz; read x from the m[2][1] term.
  const glm::mat3 m = glm::mat3_cast(q);
  const float sx = -m[2][1];
  float x, y, z;
  // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
  // is set to 0 and y carries both: Euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::fabs(sx) > 0.99999f) {
    x = std::copysign(Pi / 2, sx);
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Identity();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // Looking straight along the default up leaves no right vector, so the x axis stands in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0;
  float c = glm::dot(a, b) / (la * lb);
  c = c < -1 ? -1 : (c > 1 ? 1 : c);
  return std::acos(c) * Rad2Deg;
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign is dropped. The dot product is the cosine of half
  // the angle, hence the factor 2 below.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1) d = 1;
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0) return to;
  // For 10 degrees of a 40 degree gap t is 0.25; a step larger than the gap ends at the target.
  const float t = std::fmin(1.0f, maxDegrees / angle);
  return glm::normalize(glm::slerp(from, to, t));
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxDistance || len == 0) return to;
  return from + d / len * maxDistance;
}

float MoveTowards(float from, float to, float maxDelta) {
  // The last step lands exactly on the target: 0 towards 10 by 4 gives 4, 8, 10.
  if (std::fabs(to - from) <= maxDelta) return to;
  return from + (to > from ? maxDelta : -maxDelta);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0 ? v / len * maxLength : v;
}

Vec3 Normalized(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

}  // namespace engine::math
