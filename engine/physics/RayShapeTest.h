#pragma once
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine::bullet {

// Exact ray test against a box, sphere or capsule shape placed at `pose`:
// the ray from `from` along the unit vector `dir`, up to `maxT`. Fills the
// entry distance and the world normal there. A ray that starts inside the
// shape does not hit it. Returns false for other shape types too.
bool RayShapeTest(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& dir,
                  btScalar maxT, btScalar& t, btVector3& normal);

}  // namespace engine::bullet
