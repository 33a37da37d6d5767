#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "support/Harness.h"

using namespace engine;

namespace {

ParticleSystem* Burst(testing_support::Harness& h, int count, float lifetime, Object* parent = nullptr) {
  Object* o = h.Rt().CreateObject("Effect", parent);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->settings.loop = false;
  ps->settings.duration = 0.5f;
  ps->settings.rateOverTime = 0;
  ps->settings.bursts = {{0, count}};
  ps->settings.startLifetime = Vec2(lifetime);
  ps->SetSeed(3);
  return ps;
}

TEST(ParticleSystem, BurstLivesItsLifetimeThenTheSystemStops) {
  testing_support::Harness h(0.05f);
  auto* ps = Burst(h, 12, 0.3f);
  EXPECT_TRUE(ps->IsPlaying());  // plays on awake
  h.Frame();
  EXPECT_EQ(ps->ParticleCount(), 12);
  h.Frames(4);  // 0.25 s
  EXPECT_EQ(ps->ParticleCount(), 12);
  h.Frames(2);  // 0.35 s: past their lifetime
  EXPECT_EQ(ps->ParticleCount(), 0);
  h.Frames(6);  // past the duration: not looping, nothing alive
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, RateEmitsOverTimeUpToTheBuffer) {
  testing_support::Harness h(0.1f);
  auto* ps = h.Rt().CreateObject("Dust")->AddComponent<ParticleSystem>();
  ps->settings.rateOverTime = 20;
  ps->settings.startLifetime = Vec2(100);
  ps->settings.maxParticles = 30;
  ps->SetSeed(9);
  h.Frames(10);  // 1 s of looping emission: 20 particles
  EXPECT_EQ(ps->ParticleCount(), 20);
  h.Frames(10);  // would be 40; the buffer holds 30
  EXPECT_EQ(ps->ParticleCount(), 30);
}

TEST(ParticleSystem, StopKeepsLivingParticlesClearRemovesThem) {
  testing_support::Harness h(0.05f);
  auto* ps = Burst(h, 5, 10);
  ps->settings.loop = true;
  h.Frame();
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  h.Frames(20);  // a looping system stopped emits no more bursts
  EXPECT_EQ(ps->ParticleCount(), 5);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->Play();
  h.Frame();
  EXPECT_EQ(ps->ParticleCount(), 5);
  ps->Stop(true, true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystem, SimulateAdvancesChildrenWhenAutoUpdateIsOff) {
  testing_support::Harness h(0.05f);
  auto* parent = Burst(h, 4, 1);
  auto* child = Burst(h, 6, 1, &parent->GameObject());
  parent->SetAutoUpdate(false);  // and its children
  EXPECT_FALSE(child->AutoUpdate());
  Time::SetTimeScale(0);
  h.Frames(3);
  EXPECT_EQ(parent->ParticleCount(), 0);
  EXPECT_EQ(child->ParticleCount(), 0);
  parent->Simulate(0.05f);
  EXPECT_EQ(parent->ParticleCount(), 4);
  EXPECT_EQ(child->ParticleCount(), 6);
  parent->Simulate(0.5f, false);  // only the parent ages
  parent->Simulate(0.6f, false);
  EXPECT_EQ(parent->ParticleCount(), 0);
  EXPECT_EQ(child->ParticleCount(), 6);
  Time::SetTimeScale(1);
}

TEST(ParticleSystem, MotionFollowsSpeedGravityAndSpace) {
  testing_support::Harness h(0.1f);
  auto* ps = Burst(h, 1, 10);
  ps->settings.shape = ParticleSystem::Shape::Cone;
  ps->settings.shapeAngle = 0;  // straight up the local y axis
  ps->settings.startSpeed = Vec2(2);
  ps->GameObject().GetTransform().SetPosition(Vec3(5, 0, 0));
  ps->GameObject().GetTransform().SetRotation(math::Euler(0, 0, -90));  // local up points along +x
  h.Frame();
  ASSERT_EQ(ps->ParticleCount(), 1);
  const Vec3 start = ps->Particles()[0].position;
  EXPECT_NEAR(start.x, 5, 1e-4f);
  h.Frames(5);  // world space: moving the emitter does not carry the particle
  ps->GameObject().GetTransform().SetPosition(Vec3(-50, 0, 0));
  h.Frames(5);
  EXPECT_NEAR(ps->Particles()[0].position.x, 5 + 2 * 1.0f, 1e-3f);
  ps->settings.gravity = 10;
  const float y = ps->Particles()[0].position.y;
  h.Frame();
  EXPECT_LT(ps->Particles()[0].position.y, y);
}

TEST(ParticleSystem, SizeAndColourChangeOverLife) {
  testing_support::Harness h(0.1f);
  auto* ps = Burst(h, 1, 1);
  ps->settings.startSize = Vec2(2);
  ps->settings.sizeOverLifetimeEnd = 0;
  h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  h.Frames(6);  // half its life
  DrawEmitter e;
  ps->Emit(e, *Camera::Main());
  ASSERT_EQ(e.Vertices().size(), 4u);
  // Half way: about half the start size, alpha about half (fading to 0).
  EXPECT_NEAR(glm::length(e.Vertices()[0].position - e.Vertices()[2].position), 2 * 0.5f * std::sqrt(2.0f), 0.25f);
  EXPECT_NEAR(e.Vertices()[0].color.a, 0.5f, 0.1f);
}

}  // namespace

namespace {

// Dust under running feet: nothing while the object stands, `rate` particles
// per unit it moves.
TEST(ParticleSystem, RateOverDistanceEmitsOnlyWhileTheObjectMoves) {
  testing_support::Harness h(0.05f);
  Object* o = h.Rt().CreateObject("Dust");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->settings.rateOverTime = 0;
  ps->settings.rateOverDistance = 2;
  ps->settings.startLifetime = Vec2(100);
  h.Frames(10);
  EXPECT_EQ(ps->ParticleCount(), 0) << "standing";
  for (int i = 0; i < 10; ++i) {
    o->GetTransform().Translate(Vec3(0.5f, 0, 0));
    h.Frame();
  }
  EXPECT_EQ(ps->ParticleCount(), 10) << "5 units moved";
  h.Frames(10);
  EXPECT_EQ(ps->ParticleCount(), 10) << "standing again";
}

}  // namespace
