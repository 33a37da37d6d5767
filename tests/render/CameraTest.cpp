/*
 * Checks the conversions between world and screen points and the choice of the main camera,
 * without drawing anything. The projection tests place a camera, give it a target size in pixels,
 * project world points and send the results back through the inverse calls. Screen x and y are
 * pixels counted from the bottom left, and z is the distance along the view, which
 * ScreenToWorldPoint needs to undo the projection.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/Harness.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(Camera, WorldToScreenRoundTrips) {
  struct Case {
    const char* name;
    bool ortho;
    Vec3 pos, euler;
    int w, h;
  } cases[] = {
      {"game pitch, portrait", true, {0, 14, -11.7f}, {50, 0, 0}, 1080, 1920},
      {"ortho, yawed and rolled", true, {-12, 5, 2}, {30, 70, 10}, 540, 960},
      {"perspective", false, {0, 8, -6}, {40, 15, 0}, 800, 600},
  };
  const Vec3 points[] = {{0, 0, 0}, {2.5f, 0, 7}, {-4, 1.7f, 3}, {1, 3, 12}};
  for (const Case& c : cases) {
    testing_support::Harness h;
    Object* o = h.Rt().CreateObject("Camera");
    o->GetTransform().SetPosition(c.pos);
    o->GetTransform().SetRotation(math::Euler(c.euler));
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = c.ortho;
    cam->orthographicSize = 8;
    // No frame is rendered here, so the pixel size that the projection works with is set by hand.
    cam->SetTargetSize(c.w, c.h);
    for (const Vec3& p : points) {
      const Vec3 s = cam->WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0) << c.name;
      ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, c.name);
      // The ray through the screen point passes the world point.
      const Ray r = cam->ScreenPointToRay(Vec2(s));
      // Normalising drops the distance, so the ray may start anywhere on the line as long as it
      // starts before the point.
      const Vec3 d = p - r.origin;
      ExpectNear(glm::normalize(d), r.direction, 1e-3f, c.name);
    }
  }
}

TEST(Camera, ScreenCentreLooksAlongForwardAndEdgesMatchTheSize) {
  testing_support::Harness h;
  Object* o = h.Rt().CreateObject("Camera");
  o->GetTransform().SetRotation(math::Euler(50, 0, 0));
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = 8;
  cam->SetTargetSize(1080, 1920);
  const Vec3 ahead = o->GetTransform().Forward() * 10.0f;
  const Vec3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 540, 1e-2f);
  EXPECT_NEAR(s.y, 960, 1e-2f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
  // The top edge is orthographicSize above the centre, the right edge the
  // size times the aspect ratio to the right.
  const Vec3 top = cam->ScreenToWorldPoint(Vec3(540, 1920, 10));
  EXPECT_NEAR(glm::length(top - ahead), 8, 1e-3f);
  const Vec3 right = cam->ScreenToWorldPoint(Vec3(1080, 960, 10));
  // orthographicSize is half the visible height, so half the width is 8 * 1080 / 1920 = 4.5 units.
  EXPECT_NEAR(glm::length(right - ahead), 8 * 1080.0f / 1920, 1e-3f);
  EXPECT_GT(right.x, ahead.x);
}

TEST(Camera, ScreenToGroundFindsTheFloorPoint) {
  testing_support::Harness h;
  Object* o = h.Rt().CreateObject("Camera");
  o->GetTransform().SetPosition(Vec3(0, 14, -11.7f));
  o->GetTransform().SetRotation(math::Euler(50, 0, 0));
  auto* cam = o->AddComponent<Camera>();
  cam->SetTargetSize(540, 960);
  const Vec3 ground(1.5f, 0, 4);
  Vec3 hit;
  // Vec2 drops the depth, so the hit has to come from meeting the plane at height 0.
  ASSERT_TRUE(cam->ScreenToPlanePoint(Vec2(cam->WorldToScreenPoint(ground)), 0, hit));
  ExpectNear(hit, ground, 1e-3f, "ground");
  // Looking level, the plane below is never met.
  o->GetTransform().SetRotation(math::Identity());
  // (270, 480) is the centre of the 540 x 960 target; its ray now runs level at height 14,
  // parallel to the plane.
  EXPECT_FALSE(cam->ScreenToPlanePoint(Vec2(270, 480), 0, hit));
}

TEST(Camera, MainIsTheLowestDepthEnabledCamera) {
  testing_support::Harness h;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* a = h.Rt().CreateObject("A")->AddComponent<Camera>();
  auto* b = h.Rt().CreateObject("B")->AddComponent<Camera>();
  // b is created last but has the lower depth, so creation order cannot explain the result.
  a->depth = 1, b->depth = -1;
  EXPECT_EQ(Camera::Main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), a);
}

}  // namespace
