#include <gtest/gtest.h>

#include <cmath>

#include "actors/Player.h"
#include "actors/StealthKill.h"
#include "engine/core/Random.h"
#include "CombatScene.h"

using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Actors::StealthKill;

namespace combat_test {
namespace {

class StealthKillTest : public CombatScene {
 protected:
  // The player's character from its real template, standing idle at the
  // origin facing +z (no game controller: never on alert).
  Actor* Killer() {
    engine::Object* o = h.Rt().Instantiate(*engine::Resources::Load("Items/Player"));
    return o->GetComponent<Actor>();
  }
  static void KeepWalking(Actor* a) {
    a->walkSpeed = 0;  // busy on the spot
    a->Walk(Vec3(0, 0, 1), false);
  }
};

// Reach, both parties idle, the victim alive: every condition there is.
TEST_F(StealthKillTest, KillsAnIdleVictimWithinReachAtOnce) {
  struct Case {
    const char* name;
    float distance;  // between the two positions
    bool victimWalks, killerWalks, victimPassive, killerDead;
    bool killed;
  };
  const Case cases[] = {
      {"idle, close", 0.9f, false, false, false, false, true},
      // Where a player stops behind a guard without aiming for the last step.
      {"idle, two units behind", 2.0f, false, false, false, false, true},
      {"idle, touching the reach", 2.05f, false, false, false, false, true},
      {"idle, out of reach", 2.4f, false, false, false, false, false},
      {"victim walking", 0.9f, true, false, false, false, false},
      {"killer walking", 0.9f, false, true, false, false, false},
      {"victim passive", 0.9f, false, false, true, false, false},
      {"killer dead", 0.9f, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor* killer = Killer();
    Actor* victim = testing_support::MakeTestEnemy(h.Rt(), Vec3(c.distance, 0, 0));
    victim->isPassive = c.victimPassive;
    if (c.victimWalks) KeepWalking(victim);
    if (c.killerWalks) KeepWalking(killer);
    if (c.killerDead) killer->Kill();
    h.Frames(2);
    EXPECT_EQ(victim->IsDead(), c.killed);
    if (c.killed) {
      EXPECT_EQ(killer->Animator()->CurrentStateName(), "attack");
      EXPECT_FLOAT_EQ(victim->GetSV(Ombrel::Items::StatValue::Health), 100) << "no damage roll";
      EXPECT_EQ(TakePlays(), "") << "no sound of its own";
      // Turned to the victim within a tenth of a second, the short way.
      h.Seconds(0.12f);
      EXPECT_LT(engine::math::Angle(killer->GetTransform().Forward(), Vec3(1, 0, 0)), 1.0f);
    }
    h.Rt().DestroyImmediate(&killer->GameObject());
    h.Rt().DestroyImmediate(&victim->GameObject());
    TakePlays();
  }
}

TEST_F(StealthKillTest, OneVictimPerStrikeTheNextOnceIdleAgain) {
  Actor* killer = Killer();
  Actor* a = testing_support::MakeTestEnemy(h.Rt(), Vec3(0.8f, 0, 0));
  Actor* b = testing_support::MakeTestEnemy(h.Rt(), Vec3(-0.8f, 0, 0));
  h.Frames(2);
  EXPECT_EQ(a->IsDead() + b->IsDead(), 1) << "exactly one per strike";
  Actor* second = a->IsDead() ? b : a;
  h.Frames(6);
  EXPECT_FALSE(second->IsDead()) << "not while the strike lasts";
  for (int i = 0; i < 120 && !second->IsDead(); ++i) h.Frame();
  EXPECT_TRUE(second->IsDead());
  EXPECT_EQ(killer->Animator()->CurrentStateName(), "attack");
}

// With an idle and a busy candidate the idle one dies, unless every draw of
// a frame picks the busy one: then nothing happens and the next frame tries
// again. Over seeds, both happen.
TEST_F(StealthKillTest, ABusyCandidateCanTakeEveryDrawOfAFrame) {
  int killedAtFirst = 0, killedLater = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Actor* killer = Killer();
    auto* sk = killer->GetComponent<StealthKill>();
    sk->SetEnabled(false);  // until both candidates are in place
    Actor* busy = testing_support::MakeTestEnemy(h.Rt(), Vec3(0.8f, 0, 0));
    Actor* idle = testing_support::MakeTestEnemy(h.Rt(), Vec3(-0.8f, 0, 0));
    h.Frame();
    KeepWalking(busy);
    h.Frame();
    engine::Random::Seed(seed);
    sk->SetEnabled(true);
    h.Frame();  // one frame's try
    ASSERT_EQ(sk->Candidates().size(), 2u);
    EXPECT_FALSE(busy->IsDead());
    if (idle->IsDead()) {
      ++killedAtFirst;
    } else {
      EXPECT_EQ(killer->Animator()->CurrentStateName(), "idle") << "nothing happened";
      for (int i = 0; i < 30 && !idle->IsDead(); ++i) h.Frame();
      EXPECT_TRUE(idle->IsDead()) << "tried again";
      ++killedLater;
    }
    h.Rt().DestroyImmediate(&killer->GameObject());
    h.Rt().DestroyImmediate(&busy->GameObject());
    h.Rt().DestroyImmediate(&idle->GameObject());
  }
  // Two draws out of two: the busy one takes both a quarter of the time.
  EXPECT_GT(killedAtFirst, 0);
  EXPECT_GT(killedLater, 0);
}

}  // namespace
}  // namespace combat_test
