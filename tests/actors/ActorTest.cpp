/*
 * Checks the Actor's stats, motion, death and turning, and the pooled health bar that follows it.
 * The tests build actors in code through MakeActor, drive them by calls such as Walk, Attack and
 * Kill, and step time with the Harness. Since the actor's intent, the physics body, the animator's
 * pose and the drawn transform change at different moments, the tests read each of them separately
 * and run frames in between where one has to catch up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "framework/Spawner.h"
#include "presentation/ActorMarkers.h"
#include "presentation/HealthBar.h"
#include "support/Harness.h"
#include "templates/PresentationTemplates.h"

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Actors::SimpleAnimator;
using Ombrel::Items::StatValue;

namespace {

// Written in braces as {animator, agent}: {false, false} is a bare body with an actor, {true,
// true} has both extras.
struct ActorOptions {
  bool animator = true;
  bool agent = false;
};

// A character on a body, optionally with the humanoid's animator and an agent.
Actor* MakeActor(engine::Runtime& rt, ActorOptions o = {}) {
  engine::Template t{"Test/Actor", "Actor", [o](Object& root) {
                       // There is no floor in these scenes, so with gravity on the actor would
                       // fall and spoil the distances measured.
                       root.AddComponent<engine::RigidBody>()->SetUseGravity(false);
                       auto* capsule = root.AddComponent<engine::CapsuleCollider>();
                       capsule->SetRadius(0.35f);
                       capsule->SetHeight(1.7f);
                       // Half of the height of 1.7, which puts the capsule's lowest point at the
                       // actor's origin.
                       capsule->SetCenter(Vec3(0, 0.85f, 0));
                       if (o.animator) {
                         Ombrel::CharacterRigs::BuildHumanoid(root, Ombrel::CharacterRigs::Weapon::None, {});
                         auto* a = root.AddComponent<SimpleAnimator>();
                         a->states = Ombrel::CharacterRigs::HumanoidStates(Ombrel::CharacterRigs::Weapon::None);
                       }
                       if (o.agent) root.AddComponent<engine::NavAgent>();
                       // Added last, so the body, the animator and the agent are already on the
                       // root when the actor arrives.
                       root.AddComponent<Actor>();
                     }};
  return rt.Instantiate(t)->GetComponent<Actor>();
}

// A stat has a base and a current value. The cases show that the base caps the value from above,
// while damage may push it below zero: 150 - 250 gives -100.
TEST(ActorStats, ClampAtTheBaseButNeverFromBelow) {
  testing_support::Harness h;
  struct Case {
    const char* name;
    float base, value;            // registered
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*op)(Actor&);           // applied to Health
    float wantValue, wantBase;
  };
  // Lowering the base pulls the value down with it (80 of 100 with base 50 becomes 50), but
  // raising it does not lift the value (80 stays 80 under base 200). ResetSV is what fills the
  // value up to the base.
  const Case cases[] = {
      {"new actor", 100, 100, [](Actor&) {}, 100, 100},
      {"base 150 then reset", 100, 100, [](Actor& a) { a.SetSV(StatValue::Health, 150), a.ResetSV(StatValue::Health); },
       150, 150},
      {"250 damage on 150", 150, 150, [](Actor& a) { a.DamageSV(StatValue::Health, 250); }, -100, 150},
      {"heal 30 on 90 of 100", 100, 90, [](Actor& a) { a.HealSV(StatValue::Health, 30); }, 100, 100},
      {"base 50 on 80 of 100", 100, 80, [](Actor& a) { a.SetSV(StatValue::Health, 50); }, 50, 50},
      {"base 200 on 80 of 100", 100, 80, [](Actor& a) { a.SetSV(StatValue::Health, 200); }, 80, 200},
      {"base -30 on 100 of 100", 100, 100, [](Actor& a) { a.ModSV(StatValue::Health, -30); }, 70, 70},
  };
  for (const Case& c : cases) {
    Actor* a = MakeActor(h.Rt(), {false, false});
    // A new actor already stands at 100 of 100. For other starts the base is set, the value filled
    // and the difference taken off: 90 of 100 is a reset to 100 and then 10 damage. Without the
    // reset, a start of 150 of 150 would remain at 100.
    if (c.base != 100 || c.value != 100) {
      a->SetSV(StatValue::Health, c.base);
      a->ResetSV(StatValue::Health);
      a->DamageSV(StatValue::Health, c.base - c.value);
    }
    c.op(*a);
    EXPECT_FLOAT_EQ(a->GetSV(StatValue::Health), c.wantValue) << c.name;
    EXPECT_FLOAT_EQ(a->GetBaseSV(StatValue::Health), c.wantBase) << c.name;
  }
}

TEST(ActorStats, UnregisteredAndDoubleRegistrationsAreErrors) {
  testing_support::Harness h;
  Actor* a = MakeActor(h.Rt(), {false, false});
  // A new actor has Health registered but neither AttackRate nor Attack, so reading or damaging
  // those throws, as does registering Health again.
  EXPECT_THROW(a->GetSV(StatValue::AttackRate), std::logic_error);
  EXPECT_THROW(a->DamageSV(StatValue::Attack, 1), std::logic_error);
  EXPECT_THROW(a->RegisterSV(StatValue::Health, 5), std::logic_error);
  a->RegisterSV(StatValue::AttackRate, 2, 5);  // registration does not clamp
  EXPECT_FLOAT_EQ(a->GetSV(StatValue::AttackRate), 5);
  EXPECT_FLOAT_EQ(a->GetBaseSV(StatValue::AttackRate), 2);
}

TEST(ActorMotion, WalkRunAndStopDriveTheBodyAndTheAnimatorFollows) {
  testing_support::Harness h(0.02f);
  Actor* a = MakeActor(h.Rt());
  h.Frame();
  EXPECT_TRUE(a->IsIdle());
  a->Walk(Vec3(0), true);  // a zero direction changes nothing
  EXPECT_EQ(a->Velocity(), Vec3(0));
  EXPECT_TRUE(a->Animator()->PendingStates().empty());

  a->Walk(Vec3(1, 0, 0), false);
  // The velocity asked for is readable at once, while the body and the animator need the frames
  // that follow to take it up.
  EXPECT_EQ(a->Velocity(), Vec3(3, 0, 0));
  h.Frames(10);
  EXPECT_TRUE(a->IsWalking());
  EXPECT_NEAR(a->Rb()->Velocity().x, 3, 1e-3f);
  a->Run(Vec3(0, 0, 1), false);
  h.Frames(10);
  EXPECT_TRUE(a->IsRunning());
  EXPECT_NEAR(a->Rb()->Velocity().z, 8, 1e-3f);
  const float z0 = a->GetTransform().Position().z;
  // Half a second at the run speed of 8 covers 4 units.
  h.Seconds(0.5f);
  EXPECT_NEAR(a->GetTransform().Position().z - z0, 4.0f, 0.1f);
  a->StopMovement();
  h.Frames(10);
  EXPECT_TRUE(a->IsIdle());
  EXPECT_NEAR(glm::length(a->Rb()->Velocity()), 0, 1e-4f);
}

// The body follows the actor's own motion, never the animator's pose: a
// run asked for while a shot's "attack" plays moves at once (a queued "run"
// waits behind it), and a velocity while attacking or idle moves nothing.
TEST(ActorMotion, TheBodyFollowsTheMotionNotThePose) {
  testing_support::Harness h(0.02f);
  struct Case {
    const char* name;
    void (*act)(Actor&);
    bool moves;
  };
  const Case cases[] = {
      {"run during a shot", [](Actor& a) { a.Run(Vec3(1, 0, 0), false); }, true},
      {"walk during a shot", [](Actor& a) { a.Walk(Vec3(1, 0, 0), false); }, true},
      {"attacking", [](Actor& a) { a.Walk(Vec3(1, 0, 0), false), a.Attack(); }, false},
      {"aiming", [](Actor& a) { a.Walk(Vec3(1, 0, 0), false), a.SetMotion(Ombrel::Actors::Motion::Aim); }, false},
      {"stopped", [](Actor& a) { a.Walk(Vec3(1, 0, 0), false), a.StopMovement(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor* a = MakeActor(h.Rt());
    h.Frame();
    // Each case acts while this pose is playing, so the pose cannot tell the cases apart; only the
    // actor's motion can.
    a->Attack();  // a fresh "attack" (priority 2) holds back what is queued
    c.act(*a);
    EXPECT_EQ(a->IsMoving(), c.moves);
    h.Frames(5);
    EXPECT_EQ(a->Animator()->CurrentStateName(), "attack") << "the pose still plays";
    // Five steps; the drawn pose trails the body by one.
    const float x = a->GetTransform().Position().x, step = 0.02f * glm::length(a->Velocity());
    // A step lasts 0.02 s, so a walk at 3 covers 0.06 a step and 0.24 in four, and a run at 8
    // covers 0.16 and 0.64.
    if (c.moves)
      EXPECT_NEAR(x, 4 * step, 1e-3f);
    else
      EXPECT_NEAR(x, 0, 1e-4f);
    // The next actor is made at the same spot, where this one's capsule would be in its way.
    h.Rt().DestroyImmediate(&a->GameObject());
  }
}

TEST(ActorMotion, AnAgentsVelocityOnlyMovesAWalkingOrRunningActor) {
  testing_support::Harness h(0.02f);
  Actor* a = MakeActor(h.Rt(), {true, true});
  h.Frame();
  ASSERT_NE(a->Agent(), nullptr);
  // MakeActor adds the agent without setting either of these values.
  EXPECT_FALSE(a->Agent()->updatePosition);
  EXPECT_FLOAT_EQ(a->Agent()->acceleration, 8000);
  // Off any navigation mesh the agent reports nothing; feed the intent the
  // way a brain does and strike.
  a->Walk(Vec3(1, 0, 0), false);
  // Walk leaves a velocity behind and Attack then changes the motion, so a body still moving would
  // show that the velocity alone drives it.
  a->Attack();
  h.Frames(5);
  EXPECT_TRUE(a->IsAttacking());
  EXPECT_NEAR(a->Rb()->Velocity().x, 0, 1e-4f);
}

// A strike ended by its owner stands idle once its clip has played; a move
// in between is kept.
TEST(ActorMotion, AnEndedAttackTurnsIdleWhenItsClipHasPlayed) {
  testing_support::Harness h(0.02f);
  Actor* a = MakeActor(h.Rt());
  h.Frame();
  // The length is taken from the rig's own clip, so the waits below follow it if the animation
  // changes. A clip of almost no length would make the check at half time meaningless.
  const float clip = a->Animator()->StateLength("attack");
  ASSERT_GT(clip, 0.1f);
  a->Attack();
  // Ending the attack at once does not cut it short: at half the clip the actor still attacks, and
  // it is idle only after the whole clip and a margin of 0.05 s.
  a->EndAttack();
  h.Seconds(clip * 0.5f);
  EXPECT_TRUE(a->IsAttacking());
  h.Seconds(clip * 0.5f + 0.05f);
  EXPECT_TRUE(a->IsIdle());
  EXPECT_EQ(a->Animator()->CurrentStateName(), "idle");

  // The same strike again, but with a walk asked for after its end. The pending turn to idle must
  // not replace that walk when the clip runs out.
  a->Attack();
  a->EndAttack();
  a->Walk(Vec3(1, 0, 0), false);
  h.Seconds(clip + 0.1f);
  EXPECT_TRUE(a->IsWalking()) << "a later motion wins";
}

TEST(ActorLife, KillIsFinalAndStopsCollisions) {
  testing_support::Harness h(0.02f);
  Actor* a = MakeActor(h.Rt());
  a->Walk(Vec3(1, 0, 0), false);
  h.Frames(3);
  a->Kill();
  EXPECT_TRUE(a->IsDead());
  EXPECT_FALSE(a->CanBeTargeted());
  EXPECT_FALSE(a->Rb()->UseGravity());
  EXPECT_FALSE(a->Rb()->DetectCollisions());
  EXPECT_TRUE(a->Animator()->PendingStates().empty());
  a->StopMovement();  // zeroes the intent, queues nothing
  EXPECT_EQ(a->Velocity(), Vec3(0));
  EXPECT_TRUE(a->Animator()->PendingStates().empty());
  // Frames are run after this order so that a late revival would show too, not just an immediate
  // one.
  a->Run(Vec3(0, 0, 1), true);
  h.Frames(30);
  EXPECT_TRUE(a->IsDead());
  EXPECT_EQ(a->Velocity(), Vec3(0));
}

TEST(ActorLife, WithoutAnAnimatorTheMotionAndLifeAreTheActorsOwn) {
  testing_support::Harness h(0.02f);
  Actor* a = MakeActor(h.Rt(), {false, false});
  EXPECT_TRUE(a->IsIdle());
  // With no animator there is no pose to wait for, so the motion counts as shown straight away.
  EXPECT_TRUE(a->IsMotionShown());
  a->Walk(Vec3(1, 0, 0), false);
  h.Frames(5);
  EXPECT_TRUE(a->IsWalking());
  EXPECT_NEAR(a->GetTransform().Position().x, 4 * 0.02f * 3, 1e-3f);  // the drawn pose trails a step
  a->Kill();
  EXPECT_TRUE(a->IsDead());
  EXPECT_FALSE(a->IsMoving());
  EXPECT_FALSE(a->Rb()->UseGravity());
  EXPECT_FALSE(a->Rb()->DetectCollisions());
}

// Each smooth look covers about 40% of the angle still left, so the turn slows as it nears the
// target: 90 degrees become 54, then 32.4, then 19.4. The test therefore checks the ratio between
// calls, near 0.6, and not a fixed number of degrees.
TEST(ActorFacing, SmoothLookCoversTurnRateOfTheRemainingAngle) {
  testing_support::Harness h(0.02f);
  Actor* a = MakeActor(h.Rt(), {false, false});
  h.Frame();
  const Vec3 target(1, 0, 0);
  // The body's pose (the drawn one trails it by a step through interpolation).
  auto facing = [a] { return engine::math::Forward(a->Rb()->Rotation()); };
  float remaining = engine::math::Angle(facing(), target);
  EXPECT_NEAR(remaining, 90, 1e-3f);
  for (int i = 0; i < 5; ++i) {
    a->Look(target, false);
    h.Frame();  // one physics step carries the body rotation out
    const float now = engine::math::Angle(facing(), target);
    EXPECT_NEAR(now / remaining, 0.6f, 0.08f) << "call " << i;
    remaining = now;
  }
  // No frame is run after this call: the transform itself must already face the new way.
  a->Look(Vec3(0, 0, -1), true);  // at once through the transform
  EXPECT_NEAR(engine::math::Angle(a->GetTransform().Forward(), Vec3(0, 0, -1)), 0, 1e-3f);
}

}  // namespace

namespace {

// One bar passes from a dead actor to a living one, and only then is the dead actor's object
// destroyed. That late destruction must not give back a bar which now belongs to someone else.
TEST(ActorMarkers, ADestroyedActorLeavesAReusedBarWithItsNewOwner) {
  testing_support::Harness h(0.02f);
  // Has to come before GamePoolSpawnInfo, which lists only ids whose templates are registered.
  Ombrel::RegisterPresentationTemplates();
  engine::Object* so = h.Rt().CreateObject("Spawner");
  // Kept inactive while its list is filled in, so the spawner first becomes active with its pools
  // already described.
  so->SetActive(false);
  auto* sp = so->AddComponent<Mirel::Spawner>();
  sp->spawnInfo = Ombrel::GamePoolSpawnInfo();
  so->SetActive(true);

  Actor* first = MakeActor(h.Rt());
  ASSERT_NE(Ombrel::ActorMarkers::HealthBarFor(*first), nullptr);
  Ombrel::HealthBar* bar = Ombrel::ActorMarkers::HealthBarFor(*first);
  // Killing leaves the object in place, so the first actor still exists while its bar goes back to
  // the pool.
  first->Kill();
  h.Frames(2);  // the bar of a dead actor gives itself back
  EXPECT_FALSE(sp->IsOut(&bar->GameObject()));
  Actor* second = MakeActor(h.Rt());
  h.Frame();
  ASSERT_EQ(Ombrel::ActorMarkers::HealthBarFor(*second), bar);  // the last one given back goes out first
  h.Rt().DestroyImmediate(&first->GameObject());
  EXPECT_TRUE(sp->IsOut(&bar->GameObject()));
  // Being out of the pool is not enough; the bar must also still point at the second actor.
  EXPECT_EQ(bar->actor.Get(), second);
}

}  // namespace
