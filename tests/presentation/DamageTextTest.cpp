/*
 * Checks the number that pops up over a hit target: its rounding, scale, fade, hop and return to
 * the pool. Pop makes a target, takes a text from the spawner and starts its animation, and the
 * tests then step 25 ms frames to the key times. The peak falls on frame 9, landing on frame 18,
 * the start of the shrink on frame 20 and the return on frame 28. A text given back early has to
 * be reset, since the next Pop may receive the same object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PresentationScene.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "presentation/DamageUI.h"

using engine::Object;
using engine::Vec3;
using Ombrel::DamageUI;
using presentation_test::PresentationScene;

namespace {

class DamageTextTest : public PresentationScene {
 protected:
  // Each call makes a new target and points the member at it, so a test that moves or destroys the
  // target acts on the latest one.
  DamageUI* Pop(float damage, bool critical, const Vec3& at = Vec3(0)) {
    target = Object::Create("Target");
    target->GetTransform().SetPosition(at);
    DamageUI* d = SpawnAs<DamageUI>("damage_text");
    d->Initialize(&target->GetTransform(), damage, critical);
    return d;
  }
  static float Scale(DamageUI* d) { return d->text->GetTransform().LocalScale().x; }
  static Vec3 TextPosition(DamageUI* d) { return d->text->GetTransform().LocalPosition(); }
  Object* target = nullptr;
};

TEST_F(DamageTextTest, DamageIsRoundedUp) {
  struct Case {
    float damage;
    const char* shown;
  };
  // Any fraction goes up to the next whole number, so 0.01 still shows as 1, while 15 and 0 stay
  // as they are.
  const Case cases[] = {{14.2f, "15"}, {15, "15"}, {0.01f, "1"}, {99.9f, "100"}, {0, "0"}, {1234, "1234"}};
  for (const Case& c : cases) {
    DamageUI* d = Pop(c.damage, false);
    EXPECT_EQ(d->text->text, c.shown) << c.damage;
    spawner->UnSpawn(&d->GameObject());
  }
}

// Up to 0.225 s it grows to 1.5 times its end scale while it fades in, then
// settles at the end scale, and from 0.5 s shrinks to 0.75 times it while it
// fades out.
TEST_F(DamageTextTest, PeakSettleAndShrinkScales) {
  using engine::EaseValue;
  struct Case {
    bool critical;
    float end;
    engine::Color colour;
  };
  // A critical hit is red and ends at 1.5, so it peaks at 2.25 and shrinks towards 1.125; a normal
  // one is white and goes 1.5, 1, 0.75.
  const Case cases[] = {{true, 1.5f, engine::Color(1, 0, 0, 1)}, {false, 1.0f, engine::Color(1, 1, 1, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.critical);
    DamageUI* d = Pop(30, c.critical);
    EXPECT_FLOAT_EQ(Scale(d), 0);
    EXPECT_FLOAT_EQ(d->text->color.a, 0);
    EXPECT_EQ(d->text->color.r, c.colour.r);
    EXPECT_EQ(d->text->color.g, c.colour.g);
    h.Frames(9);  // 0.225 s
    EXPECT_NEAR(Scale(d), c.end * 1.5f, 1e-4f);
    EXPECT_NEAR(d->text->color.a, 1, 1e-4f);
    h.Frames(9);  // 0.45 s
    EXPECT_NEAR(Scale(d), c.end, 1e-4f);
    h.Frames(2);  // 0.5 s
    EXPECT_NEAR(Scale(d), c.end, 1e-4f);
    h.Frames(7);  // 0.675 s, seven eighths into the shrink
    // The shrink runs from 0.5 s to 0.7 s, so 0.675 s is 0.175 / 0.2 = 0.875 of it. OutQuad gives
    // 1 - 0.125 * 0.125, about 0.984, which leaves a normal hit at a scale near 0.754 and an alpha
    // near 0.016.
    const float shrink = EaseValue(engine::Ease::OutQuad, 0.875f);
    EXPECT_NEAR(Scale(d), c.end + (c.end * 0.75f - c.end) * shrink, 1e-4f);
    EXPECT_NEAR(d->text->color.a, 1 - shrink, 1e-4f);
    EXPECT_TRUE(spawner->IsOut(&d->GameObject()));
    h.Frame();  // 0.7 s: given back
    EXPECT_FALSE(spawner->IsOut(&d->GameObject()));
  }
}

TEST_F(DamageTextTest, HopsAlongAHalfSineArc) {
  for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    DamageUI* d = Pop(10, false);
    const float hop = d->positionOffsetXRandom, height = d->positionOffsetYMultiplierRandom;
    EXPECT_GE(hop, -0.75f);
    EXPECT_LE(hop, 0.75f);
    EXPECT_GE(height, 0.5f);
    EXPECT_LE(height, 0.75f);
    EXPECT_EQ(TextPosition(d), Vec3(0));
    h.Frames(6);  // 0.15 s, a third of the way: linear sideways
    EXPECT_NEAR(d->positionOffsetX, hop / 3, 1e-4f);
    // The height follows the sine of the progress times Pi: a third of the way gives sin 60, about
    // 0.866 of the full height.
    EXPECT_NEAR(TextPosition(d).y, std::sin(engine::math::Pi / 3) * height, 1e-4f);
    h.Frames(3);  // halfway (0.225 s): the top of the arc
    EXPECT_NEAR(TextPosition(d).x, hop / 2, 1e-4f);
    EXPECT_NEAR(TextPosition(d).y, height, 1e-4f);
    EXPECT_FLOAT_EQ(TextPosition(d).z, 0);
    h.Frames(9);  // 0.45 s: landed at the far end
    EXPECT_NEAR(TextPosition(d).x, hop, 1e-4f);
    EXPECT_NEAR(TextPosition(d).y, 0, 1e-4f);
    spawner->UnSpawn(&d->GameObject());
  }
}

TEST_F(DamageTextTest, NoSidewaysHopStillRisesAndFalls) {
  DamageUI* d = Pop(10, false);
  d->positionOffsetXMaximum = 0;
  // The hop was already drawn in Pop, so the text is initialised again for the maximum of 0 to
  // count. This also restarts the arc, which puts its top 9 frames from here.
  d->Initialize(&target->GetTransform(), 10, false);
  ASSERT_EQ(d->positionOffsetXRandom, 0);
  h.Frames(9);
  // Progress worked out as offset divided by hop would be 0 / 0 here and make the height NaN.
  EXPECT_FALSE(std::isnan(TextPosition(d).y));
  EXPECT_NEAR(TextPosition(d).y, d->positionOffsetYMultiplierRandom, 1e-4f);
  EXPECT_FLOAT_EQ(TextPosition(d).x, 0);
}

TEST_F(DamageTextTest, SitsOverTheHitActorAndStaysWhenItIsGone) {
  DamageUI* d = Pop(10, false, Vec3(2, 0, 3));
  h.Frame();
  EXPECT_EQ(d->GetTransform().Position(), Vec3(2, 2.75f, 3));
  target->GetTransform().SetPosition(Vec3(-1, 0, 5));
  h.Frame();
  EXPECT_EQ(d->GetTransform().Position(), Vec3(-1, 2.75f, 5));
  h.Rt().DestroyImmediate(target);
  h.Frames(3);
  // Five frames have run in all, 0.125 s of the 0.7 s, so the text is still in use and holds the
  // last place it followed.
  EXPECT_EQ(d->GetTransform().Position(), Vec3(-1, 2.75f, 5));
  // The given offset replaces the default for this and later pops.
  Object* other = Object::Create("Other");
  d->Initialize(&other->GetTransform(), Vec3(0, 1, 0), 5, true);
  h.Frame();
  EXPECT_EQ(d->GetTransform().Position(), Vec3(0, 1, 0));
  EXPECT_EQ(d->positionOffset, Vec3(0, 1, 0));
}

TEST_F(DamageTextTest, GivingBackResetsItForTheNextHit) {
  DamageUI* d = Pop(10, true);
  // This second reference lets the test look at the sequence after the text has been given back.
  // The check below accepts a sequence that is destroyed as well as one that has stopped.
  engine::Ref<engine::Sequence> running = d->sequence;
  h.Frames(10);
  ASSERT_TRUE(running);
  spawner->UnSpawn(&d->GameObject());  // given back early, mid-hop
  EXPECT_FALSE(running && running->IsPlaying());  // nothing plays on in the pool
  EXPECT_FLOAT_EQ(Scale(d), 1);
  EXPECT_FLOAT_EQ(d->text->color.a, 1);
  EXPECT_FLOAT_EQ(d->positionOffsetX, 0);
  EXPECT_EQ(TextPosition(d), Vec3(0));
  // The next use from the pool starts clean and runs its full time.
  DamageUI* again = Pop(3, false);
  ASSERT_EQ(again, d);
  EXPECT_EQ(d->text->color.r, 1);
  // Green tells the two looks apart, as red is 1 in both; a leftover critical colour would show 0
  // here.
  EXPECT_EQ(d->text->color.g, 1);
  // 27 frames are 0.675 s, one short of the end. Time left over from the 10 frames of the first
  // use would end it sooner.
  h.Frames(27);
  EXPECT_TRUE(spawner->IsOut(&d->GameObject()));
  h.Frame();
  EXPECT_FALSE(spawner->IsOut(&d->GameObject()));
  EXPECT_FLOAT_EQ(Scale(d), 1);
}

}  // namespace
