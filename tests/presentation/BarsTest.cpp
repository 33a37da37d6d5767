/*
 * Checks the two markers that accompany an actor, the bar above it and the ring under it, against
 * the pooled scene built by PresentationScene. Tests take a marker through ActorMarkers, or spawn
 * one by its pool id and initialise it by hand, then change the actor and step a frame before
 * reading the marker. That step matters because position, fill and the return to the pool are
 * brought up to date during a frame, not at the moment of the change. Whether a marker is in use
 * is read from the spawner's IsOut.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PresentationScene.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "presentation/ActorMarkers.h"
#include "presentation/HealthBar.h"
#include "presentation/Indicator.h"

using engine::Object;
using engine::Vec3;
using Ombrel::HealthBar;
using Ombrel::Indicator;
using Ombrel::Items::Actor;
using Ombrel::Items::StatValue;
using presentation_test::PresentationScene;

namespace {

using BarsTest = PresentationScene;

// The expected position is the actor's position plus the bar's offset: (-2, 0, 7) with (0, 2.5, 0)
// gives (-2, 2.5, 7).
TEST_F(BarsTest, HealthBarShowsTheHealthFractionAboveTheActor) {
  Actor* actor = MakeActor(Vec3(1, 0, 4));
  HealthBar* bar = Ombrel::ActorMarkers::HealthBarFor(*actor);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actor.Get(), actor);
  EXPECT_EQ(bar->offset, Vec3(0, 2.5f, 0));
  struct Case {
    // Damage adds up over the cases, since they share one actor; fill is the fraction left after
    // this case's share.
    float damage, fill;
  };
  // From a full health of 100: 50 leaves 0.5, 25 more leaves 0.25, and healing by 100 would give
  // 125 but the fill stops at 1.
  const Case cases[] = {{0, 1}, {50, 0.5f}, {25, 0.25f}, {-100, 1}};
  for (const Case& c : cases) {
    actor->DamageSV(StatValue::Health, c.damage);
    h.Frame();
    EXPECT_FLOAT_EQ(bar->imageForeground->FillAmount(), c.fill) << c.damage;
  }
  // It follows the position but not the rotation of the actor.
  const engine::Quat barRotation = bar->GetTransform().Rotation();
  actor->GetTransform().SetPositionAndRotation(Vec3(-2, 0, 7), engine::math::Euler(0, 120, 0));
  h.Frame();
  EXPECT_EQ(bar->GetTransform().Position(), Vec3(-2, 2.5f, 7));
  // Compared as an angle with a small tolerance, so rounding in the quaternions does not matter.
  EXPECT_LT(engine::math::Angle(bar->GetTransform().Rotation(), barRotation), 1e-3f);
}

TEST_F(BarsTest, HealthBarEmptiesAndIsGivenBackInTheFrameOfDeath) {
  Actor* actor = MakeActor(Vec3(0));
  HealthBar* bar = Ombrel::ActorMarkers::HealthBarFor(*actor);
  h.Frame();
  actor->DamageSV(StatValue::Health, 100);
  actor->Kill();
  // Killing alone does not return the bar. It stays out until the next frame, in which it shows
  // zero once and then goes back.
  ASSERT_TRUE(spawner->IsOut(&bar->GameObject()));
  h.Frame();
  EXPECT_FLOAT_EQ(bar->imageForeground->FillAmount(), 0);
  EXPECT_FALSE(spawner->IsOut(&bar->GameObject()));
  EXPECT_FALSE(bar->GameObject().ActiveSelf());
}

// Covers a bar before Initialize and after its actor is destroyed: in both states a frame must
// leave its position alone.
TEST_F(BarsTest, HealthBarWithoutLiveActorDoesNothing) {
  HealthBar* bar = SpawnAs<HealthBar>("health_bar");
  ASSERT_NE(bar, nullptr);
  bar->GetTransform().SetPosition(Vec3(5, 5, 5));
  h.Frame();  // never initialised
  EXPECT_EQ(bar->GetTransform().Position(), Vec3(5, 5, 5));
  EXPECT_TRUE(spawner->IsOut(&bar->GameObject()));

  Object* plain = h.Rt().Instantiate(*engine::Resources::Load("Tests/Presentation/Actor"));
  Actor* actor = plain->GetComponent<Actor>();
  // The actor stands at the origin, so the hand-given offset of 3 is the whole expected position.
  bar->Initialize(actor, Vec3(0, 3, 0));
  h.Frame();
  EXPECT_EQ(bar->GetTransform().Position(), Vec3(0, 3, 0));
  h.Rt().DestroyImmediate(plain);
  // Moved off the last followed place, so that a bar still writing its position would be noticed.
  bar->GetTransform().SetPosition(Vec3(5, 5, 5));
  h.Frame();
  EXPECT_EQ(bar->GetTransform().Position(), Vec3(5, 5, 5));
}

TEST_F(BarsTest, EnemyIndicatorLiesUnderTheActorAndHidesWithoutACombatTarget) {
  Actor* guard = MakeActor(Vec3(3, 0, 6));
  ASSERT_TRUE(guard->IsEnemy());
  Indicator* ring = Ombrel::ActorMarkers::IndicatorFor(*guard);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->actor.Get(), guard);
  h.Frame();
  // The ring lies 0.02 above the actor's own height.
  EXPECT_EQ(ring->GetTransform().Position(), Vec3(3, 0.02f, 6));
  EXPECT_FALSE(ring->spriteRenderer->Enabled());  // no player: nobody is targeted
  EXPECT_EQ(ring->spriteRenderer->GetSprite(), Ombrel::GameTextures::IndicatorRing(0));
  // Actors that are not the player get style 0, for the bar as for the ring.
  EXPECT_EQ(Ombrel::ActorMarkers::HealthBarFor(*guard)->imageForeground->sprite, Ombrel::GameTextures::BarFill(0));
}

TEST_F(BarsTest, PlayerUsesStyleOneAndItsIndicatorStaysShown) {
  Actor* player = MakeActor(Vec3(0, 0, 1));
  player->MarkPlayer();
  Indicator* ring = Ombrel::ActorMarkers::IndicatorFor(*player);
  HealthBar* bar = Ombrel::ActorMarkers::HealthBarFor(*player);
  EXPECT_EQ(ring->spriteRenderer->GetSprite(), Ombrel::GameTextures::IndicatorRing(1));
  EXPECT_EQ(bar->imageForeground->sprite, Ombrel::GameTextures::BarFill(1));
  EXPECT_EQ(bar->imageBackground->sprite, Ombrel::GameTextures::BarBack());
  // Several frames, so that a ring hidden by the targeting rule, as an enemy's is, would have gone
  // by now.
  h.Frames(5);
  EXPECT_TRUE(ring->spriteRenderer->Enabled());
  // An unknown style is refused and the look is kept.
  engine::LogCapture log;
  // 7 and -1 try both sides of the styles' range; each refusal logs a message and leaves the
  // sprite of style 1.
  ring->SetStyle(7);
  bar->SetStyle(-1);
  EXPECT_EQ(ring->spriteRenderer->GetSprite(), Ombrel::GameTextures::IndicatorRing(1));
  EXPECT_EQ(bar->imageForeground->sprite, Ombrel::GameTextures::BarFill(1));
  EXPECT_TRUE(log.Contains("Indicator has no style 7."));
  EXPECT_TRUE(log.Contains("HealthBar has no style -1."));
}

// The ring's height is multiplied by k when it is given to an actor and must be reset on its
// return. Without the reset the second use would multiply again: with k at 1.5, the height would
// be 2.25 times the resting one.
TEST_F(BarsTest, ReusedIndicatorIsStretchedOnceOnly) {
  const float k = Ombrel::CameraExtension::Instance()->SpriteProjectionScale();
  Actor* first = MakeActor(Vec3(0));
  Indicator* ring = Ombrel::ActorMarkers::IndicatorFor(*first);
  const Vec3 rest = ring->originalScale;
  EXPECT_EQ(ring->GetTransform().LocalScale(), Vec3(rest.x, rest.y * k, rest.z));
  h.Rt().Destroy(&first->GameObject());  // the actor gives its markers back
  h.Frame();
  EXPECT_FALSE(spawner->IsOut(&ring->GameObject()));
  EXPECT_EQ(ring->GetTransform().LocalScale(), rest);
  EXPECT_TRUE(ring->spriteRenderer->Enabled());  // shown again for its next actor
  Actor* second = MakeActor(Vec3(1, 0, 1));
  // The scale check below means something only if the pool hands out the very ring used before.
  ASSERT_EQ(Ombrel::ActorMarkers::IndicatorFor(*second), ring);  // the same pooled ring
  EXPECT_EQ(ring->GetTransform().LocalScale(), Vec3(rest.x, rest.y * k, rest.z));
}

// A ring can also follow a bare transform with no actor; then the loss of that transform is what
// sends it back to the pool.
TEST_F(BarsTest, IndicatorGivesItselfBackWhenItsTransformIsGone) {
  Object* crate = Object::Create("Crate");
  crate->GetTransform().SetPosition(Vec3(2, 0, 2));
  Indicator* ring = SpawnAs<Indicator>("indicator");
  ring->Initialize(&crate->GetTransform());
  EXPECT_EQ(ring->actor.Get(), nullptr);
  h.Frame();
  EXPECT_EQ(ring->GetTransform().Position(), Vec3(2, 0.02f, 2));
  EXPECT_TRUE(ring->spriteRenderer->Enabled());  // not an enemy: left as it is
  h.Rt().DestroyImmediate(crate);
  h.Frame();
  EXPECT_FALSE(spawner->IsOut(&ring->GameObject()));
  EXPECT_FALSE(ring->GameObject().ActiveSelf());
}

}  // namespace
