#pragma once
// Conversions between the engine's glm types and Bullet's (internal to the
// physics layer).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }

}  // namespace engine::bullet
