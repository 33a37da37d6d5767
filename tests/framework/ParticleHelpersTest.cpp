#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Spawner.h"
#include "presentation/ParticleDestroyer.h"
#include "presentation/ParticleRestart.h"
#include "presentation/UnscaledTimeParticleSystem.h"
#include "support/Harness.h"

using engine::Object;
using Mirel::Spawner;
using Ombrel::ParticleDestroyer;
using Ombrel::UnscaledTimeParticleSystem;
using testing_support::Harness;

namespace {

const engine::Template* EffectTemplate(float duration) {
  const std::string path = "Tests/Particles/effect_" + std::to_string(static_cast<int>(duration * 1000));
  if (!engine::Resources::Has(path))
    engine::Resources::Register(path, [duration](Object& root) {
      root.AddComponent<engine::ParticleSystem>();
      root.AddComponent<ParticleDestroyer>()->duration = duration;
    });
  return engine::Resources::Load(path);
}

// Spawns "fx" from its Update when asked, as game code does.
class Shooter : public engine::Component {
 public:
  bool fire = false;
  Object* last = nullptr;
  void Update() override {
    if (!fire) return;
    fire = false;
    last = Spawner::Instance()->Spawn("fx");
  }
};

// Frames of 0.1 s; the spawner holds one "fx" pool.
class ParticleHelpersTest : public ::testing::Test {
 protected:
  void Make(float duration) {
    Object* o = Object::Create("spawner");
    o->SetActive(false);
    o->AddComponent<Spawner>()->spawnInfo = {{"fx", EffectTemplate(duration), 1}};
    o->SetActive(true);
    spawner = Spawner::Instance();
    shooter = Object::Create("shooter")->AddComponent<Shooter>();
  }
  // Frames run until the spawned effect is back (at most 50).
  int FramesUntilBack() {
    for (int f = 1; f <= 50; ++f) {
      h.Frame();
      if (!spawner->IsOut(shooter->last)) return f;
    }
    return -1;
  }
  void Fire() {
    shooter->fire = true;
    h.Frame();
    ASSERT_NE(shooter->last, nullptr);
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }
  Harness h{0.1f};
  Spawner* spawner = nullptr;
  Shooter* shooter = nullptr;
};

TEST_F(ParticleHelpersTest, AnEffectGoesBackOnceItsGameTimeIsUpAndCountsAgainWhenReused) {
  Make(0.5f);
  Fire();  // counted from the step of the frame it was spawned in
  EXPECT_EQ(FramesUntilBack(), 5);
  EXPECT_FALSE(shooter->last->ActiveSelf());
  Object* first = shooter->last;
  // Reused: a fresh count from 0, also when given back early by hand.
  Fire();
  EXPECT_EQ(shooter->last, first);
  h.Frames(2);
  spawner->UnSpawn(first);
  Fire();
  EXPECT_EQ(FramesUntilBack(), 5);
}

TEST_F(ParticleHelpersTest, StoppedTimeKeepsTheEffectOut) {
  Make(0.5f);
  Fire();
  engine::Time::SetTimeScale(0);
  h.Frames(30);
  EXPECT_TRUE(spawner->IsOut(shooter->last));
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(FramesUntilBack(), 5);
}

TEST_F(ParticleHelpersTest, ObjectsNotOutAreLeftAlone) {
  Make(0);
  // A zero duration gives back while the spawner is still handing it out:
  // ignored, so the effect stays out.
  Fire();
  h.Frames(3);
  EXPECT_TRUE(spawner->IsOut(shooter->last));
  EXPECT_TRUE(shooter->last->ActiveSelf());
  // One made outside the spawner is never touched.
  Object* loose = engine::Instantiate(*EffectTemplate(0.5f));
  h.Frames(10);
  EXPECT_TRUE(loose->ActiveSelf());
  EXPECT_FALSE(spawner->IsOut(loose));
}

TEST(UnscaledTimeParticleSystemTest, RunsOnRealTimeOnceAFrameWhateverTheTimeScale) {
  Harness h(0.1f);
  Object* o = Object::Create("sparks");
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->settings.loop = true;
  Object* child = Object::Create("glow", o);
  auto* childPs = child->AddComponent<engine::ParticleSystem>();
  auto* unscaled = o->AddComponent<UnscaledTimeParticleSystem>();
  EXPECT_EQ(unscaled->Particles(), ps);
  h.Frames(5);
  const float atFull = ps->SystemTime();
  EXPECT_NEAR(atFull, 0.5f, 0.11f);  // not twice as fast
  engine::Time::SetTimeScale(0);
  h.Frames(5);
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR(ps->SystemTime() - atFull, 0.5f, 1e-4f);
  EXPECT_NEAR(childPs->SystemTime(), ps->SystemTime(), 1e-4f);
  o->SetActive(false);
  o->SetActive(true);  // a new routine, the same system
  h.Frame();
  EXPECT_GT(ps->SystemTime(), atFull + 0.5f);
}

}  // namespace

namespace {

// A pooled one-shot effect plays from the start on every spawn: its systems,
// also those on child objects, restart with no particles left.
TEST(ParticleRestartTest, EnablingRestartsTheSystemsOfTheEffect) {
  Harness h(0.05f);
  Object* o = Object::Create("impact");
  Object* child = Object::Create("bits", o);
  auto* ps = child->AddComponent<engine::ParticleSystem>();
  ps->settings.loop = false;
  ps->settings.duration = 0.1f;
  ps->settings.rateOverTime = 0;
  ps->settings.bursts = {{0, 5}};
  ps->settings.startLifetime = engine::Vec2(0.2f);
  o->AddComponent<Ombrel::ParticleRestart>();
  h.Frames(10);
  EXPECT_FALSE(ps->IsAlive()) << "played out";
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_EQ(ps->SystemTime(), 0);
  h.Frame();
  EXPECT_EQ(ps->ParticleCount(), 5) << "the burst again";
}

}  // namespace
