/*
 * Checks three helpers for marks in the world: one turns a mark to the screen, one keeps it over a
 * moving object and one stretches a flat sprite against the camera's tilt. The billboard and the
 * stretch depend on the scene's camera, which is pitched by 50 degrees and reached through
 * CameraExtension::Instance(). Most tests build plain objects, add the component, run frames and
 * read the transform. Rotations are compared by the angle between them, which allows for rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PresentationScene.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "presentation/Billboard.h"
#include "presentation/ScaleAndFollow.h"
#include "presentation/SpriteScaler.h"

using engine::Object;
using engine::Vec3;
using presentation_test::PresentationScene;

namespace {

using MarkersTest = PresentationScene;

// The instance is looked up on every call and must exist, so this cannot be used once a test has
// destroyed the camera.
engine::Transform& CameraTransform() { return Ombrel::CameraExtension::Instance()->GetTransform(); }

// The billboard faces the screen and its roll shows the parent's heading.
TEST_F(MarkersTest, BillboardFacesTheScreenAndRollsWithTheParentHeading) {
  struct Case {
    float parentYaw, roll;
  };
  // The roll is the heading negated and wrapped: 270 gives -270, which is 90, and -180 is the same
  // turn as 180.
  const Case cases[] = {{0, 0}, {90, -90}, {180, 180}, {270, 90}, {45, -45}};
  const Vec3 camEuler = engine::math::EulerAngles(CameraTransform().Rotation());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parentYaw);
    Object* parent = Object::Create("Parent");
    parent->GetTransform().SetPosition(Vec3(1, 0, 2));
    parent->GetTransform().SetRotation(engine::math::Euler(0, c.parentYaw, 0));
    Object* mark = Object::Create("Mark", parent);
    mark->AddComponent<Ombrel::Billboard>();
    h.Frame();
    const engine::Quat expected = engine::math::Euler(camEuler.x, camEuler.y, c.roll);
    EXPECT_LT(engine::math::Angle(mark->GetTransform().Rotation(), expected), 0.05f);
    // Its face stays parallel to the screen whatever the roll.
    EXPECT_LT(engine::math::Angle(mark->GetTransform().Forward(), CameraTransform().Forward()), 0.05f);
    h.Rt().Destroy(parent);
  }
}

TEST_F(MarkersTest, BillboardFollowsTheParentTurningEveryFrame) {
  Object* parent = Object::Create("Parent");
  Object* mark = Object::Create("Mark", parent);
  mark->AddComponent<Ombrel::Billboard>();
  h.Frame();
  // The mark has already had a frame at heading 0, so a billboard that read the heading just once
  // would keep a roll of 0.
  parent->GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
  h.Frame();
  const Vec3 camEuler = engine::math::EulerAngles(CameraTransform().Rotation());
  EXPECT_LT(engine::math::Angle(mark->GetTransform().Rotation(), engine::math::Euler(camEuler.x, camEuler.y, -90)),
            0.05f);
}

TEST_F(MarkersTest, BillboardWaitsForACameraAndStopsWithoutOne) {
  const float gamePitchScale = 1.0f / std::sin(50 * engine::math::Deg2Rad);
  h.Rt().DestroyImmediate(&Ombrel::CameraExtension::Instance()->GameObject());
  ASSERT_EQ(Ombrel::CameraExtension::Instance(), nullptr);
  // With no camera the scale falls back to a pitch of 50 degrees, about 1.305, the same value the
  // scene's camera gives.
  EXPECT_NEAR(Ombrel::SpriteScaler::ProjectionScale(), gamePitchScale, 1e-5f);  // the game's pitch
  Object* parent = Object::Create("Parent");
  Object* mark = Object::Create("Mark", parent);
  auto* billboard = mark->AddComponent<Ombrel::Billboard>();
  // A turn about all three axes, so that a write to any of them would show.
  const engine::Quat untouched = engine::math::Euler(10, 20, 30);
  mark->GetTransform().SetRotation(untouched);
  h.Frame();
  EXPECT_EQ(billboard->CameraTransform(), nullptr);
  EXPECT_LT(engine::math::Angle(mark->GetTransform().Rotation(), untouched), 1e-3f);
  // A camera made later is found on the next frame.
  Object* cam = Object::Create("VirtualCamera");
  cam->GetTransform().SetRotation(engine::math::Euler(50, 0, 0));
  cam->AddComponent<engine::VirtualCamera>();
  cam->AddComponent<Ombrel::CameraExtension>();
  h.Frame();
  EXPECT_EQ(billboard->CameraTransform(), &cam->GetTransform());
  EXPECT_LT(engine::math::Angle(mark->GetTransform().Forward(), cam->GetTransform().Forward()), 0.05f);
}

TEST_F(MarkersTest, FollowMarkKeepsItsHeightWhileTheGuardMoves) {
  Object* guard = Object::Create("Guard");
  guard->GetTransform().SetPosition(Vec3(2, 0, 5));
  Object* mark = spawner->Spawn("alarmed");
  ASSERT_NE(mark, nullptr);
  // The height comes from the spawned mark itself and is read before following starts; the guard
  // never supplies it.
  const float height = mark->GetTransform().Position().y;
  EXPECT_GT(height, 2.5f);  // over the health bar
  auto* follow = mark->GetComponent<Ombrel::ScaleAndFollow>();
  ASSERT_NE(follow, nullptr);
  follow->Initialize(&guard->GetTransform());
  EXPECT_FALSE(follow->sequence);  // the short form only follows
  // The guard's height changes along the path, up to 1.5, and the mark must take x and z from it
  // but not y.
  const Vec3 path[] = {{2, 0, 5}, {3.5f, 0.4f, 6}, {-4, 1.5f, 9}, {-4, 0, -3}};
  for (const Vec3& p : path) {
    guard->GetTransform().SetPosition(p);
    h.Frame();
    EXPECT_EQ(mark->GetTransform().Position(), Vec3(p.x, height, p.z));
  }
  // A guard that is gone leaves the mark where it was.
  h.Rt().DestroyImmediate(guard);
  h.Frame();
  EXPECT_EQ(mark->GetTransform().Position(), Vec3(-4, height, -3));
}

TEST_F(MarkersTest, FollowMarkPopsInAndOutWithTheFullInitialisation) {
  Object* guard = Object::Create("Guard");
  Object* mark = spawner->Spawn("alarmed");
  auto* follow = mark->GetComponent<Ombrel::ScaleAndFollow>();
  // The rest scale has to be read before Initialize, because the pop-in starts from nothing.
  const Vec3 rest = mark->GetTransform().LocalScale();
  follow->Initialize(&guard->GetTransform(), Vec3(0), 0.05f, 0.15f);
  ASSERT_TRUE(follow->sequence);
  engine::Sequence* first = follow->sequence.Get();
  // Even with another offset, a second call must keep the existing sequence; two of them would
  // both drive the scale.
  follow->Initialize(&guard->GetTransform(), Vec3(2), 0.05f, 0.15f);  // one sequence only
  EXPECT_EQ(follow->sequence.Get(), first);
  engine::Ref<engine::Sequence> pop = follow->sequence;
  h.Frames(4);  // 0.1 s: a third into the pop-in from nothing
  // The pop-in waits 0.05 s and lasts 0.15 s, so at 0.1 s it is (0.1 - 0.05) / 0.15 = 1/3 done and
  // ends at 0.2 s. OutQuad turns 1/3 into 5/9 of the rest scale.
  EXPECT_NEAR(mark->GetTransform().LocalScale().x, rest.x * engine::EaseValue(engine::Ease::OutQuad, 1.0f / 3), 1e-4f);
  h.Frames(4);  // 0.2 s: grown back to its rest scale
  EXPECT_NEAR(mark->GetTransform().LocalScale().x, rest.x, 1e-5f);
  h.Frames(40);  // 1.2 s: the game's alert delay (1 s) plus 0.2 s: gone
  EXPECT_NEAR(mark->GetTransform().LocalScale().x, 0, 1e-5f);
  h.Rt().DestroyImmediate(mark);
  EXPECT_FALSE(pop);  // the sequence dies with the mark
}

TEST_F(MarkersTest, SpriteScalerStretchesOnceOnly) {
  const float k = Ombrel::CameraExtension::Instance()->SpriteProjectionScale();
  EXPECT_NEAR(k, 1.0f / std::sin(50 * engine::math::Deg2Rad), 1e-5f);
  Object* decal = Object::Create("Decal");
  // Three different values, so a stretch on the wrong axis would be noticed. Only y grows, from 3
  // to about 3.92.
  decal->GetTransform().SetLocalScale(Vec3(2, 3, 4));
  decal->AddComponent<Ombrel::SpriteScaler>();
  h.Frame();
  EXPECT_EQ(decal->GetTransform().LocalScale(), Vec3(2, 3 * k, 4));
  decal->SetActive(false);
  // Switching the object off and on must not stretch it again, which would bring y to about 5.11.
  decal->SetActive(true);
  h.Frames(3);
  EXPECT_EQ(decal->GetTransform().LocalScale(), Vec3(2, 3 * k, 4));
}

}  // namespace
