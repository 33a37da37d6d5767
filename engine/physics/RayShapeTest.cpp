/*
 * Solves ray entry into a box, sphere or capsule with closed formulas. RayShapeTest moves the ray
 * into the shape's local frame, picks a helper by shape type and turns the resulting normal back
 * to world space. The helpers expect a unit direction and a shape centred on the origin, and they
 * treat a start inside or on the surface as a miss. Read t after a true result alone, since a miss
 * may overwrite it.
 */
#include "engine/physics/RayShapeTest.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine::bullet {

namespace {

// Entry of a ray into a sphere at the origin; false when it misses or
// starts inside.
bool RaySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar maxT, btScalar& t) {
  const btScalar b = o.dot(d);
  const btScalar c = o.length2() - r * r;
  if (c <= 0) return false;  // inside
  if (b > 0) return false;   // pointing away
  // Discriminant of t*t + 2*b*t + c = 0, which has no factor on t*t because d has length 1. From 3
  // units away, aimed at the centre with r = 1: b = -3, c = 8, disc = 1, so t = 2.
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0 && t <= maxT;
}

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar maxT, btScalar& t, btVector3& n) {
  btScalar tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (o[i] < -h[i] || o[i] > h[i]) inside = false;
    // A ray parallel to this pair of faces would divide by almost zero. It either misses outright
    // or the axis puts no limit on t.
    if (std::abs(d[i]) < btScalar(1e-9)) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box once it has crossed the last of the near faces, so the largest near
    // value wins and its axis gives the normal.
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar || tFar < 0) return false;
  }
  if (inside || axis < 0 || tNear < 0 || tNear > maxT) return false;
  t = tNear;
  n.setValue(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, int up, btScalar r, btScalar hh, btScalar maxT, btScalar& t,
                btVector3& n) {
  // Inside: nearest point of the core segment within the radius.
  btVector3 core(0, 0, 0);
  core[up] = btClamped(o[up], -hh, hh);
  if ((o - core).length2() <= r * r) return false;
  bool hit = false;
  btScalar best = maxT;
  // The side: a cylinder about the up axis.
  const int a = (up + 1) % 3, b = (up + 2) % 3;
  const btScalar qa = d[a] * d[a] + d[b] * d[b];
  if (qa > btScalar(1e-12)) {
    const btScalar qb = o[a] * d[a] + o[b] * d[b];
    const btScalar qc = o[a] * o[a] + o[b] * o[b] - r * r;
    const btScalar disc = qb * qb - qa * qc;
    if (disc >= 0) {
      const btScalar tc = (-qb - std::sqrt(disc)) / qa;
      // The cylinder is endless, so its hit counts between the cap centres alone; past them the
      // spheres decide.
      const btScalar y = o[up] + d[up] * tc;
      if (tc >= 0 && tc <= best && y >= -hh && y <= hh) {
        best = tc;
        hit = true;
        n = o + d * tc;
        n[up] = 0;
      }
    }
  }
  // The two caps.
  for (int s = -1; s <= 1; s += 2) {
    btVector3 c(0, 0, 0);
    c[up] = btScalar(s) * hh;
    btScalar ts;
    // With best as the limit, a cap replaces an earlier hit only if it is no farther away.
    if (RaySphere(o - c, d, r, best, ts)) {
      best = ts;
      hit = true;
      n = o + d * ts - c;
    }
  }
  if (!hit) return false;
  t = best;
  n.normalize();
  return true;
}

}  // namespace

bool RayShapeTest(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& dir,
                  btScalar maxT, btScalar& t, btVector3& normal) {
  const btMatrix3x3& basis = pose.getBasis();
  // The transpose of a rotation is its inverse. Lengths stay the same, so t needs no conversion
  // back.
  const btVector3 o = basis.transpose() * (from - pose.getOrigin());
  const btVector3 d = basis.transpose() * dir;
  btVector3 n(0, 0, 0);
  bool hit = false;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), maxT, t, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), maxT, t);
      if (hit) n = (o + d * t).normalized();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      hit = RayCapsule(o, d, c->getUpAxis(), c->getRadius(), c->getHalfHeight(), maxT, t, n);
      break;
    }
    default:
      return false;
  }
  if (hit) normal = basis * n;
  return hit;
}

}  // namespace engine::bullet
