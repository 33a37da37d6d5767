/*
 * Checks aiming, shooting and aim lines from end to end on the CombatScene fixture, with real
 * pools, physics and frames. Its three alias names give one fixture three suites, so they share
 * its harness, spawner and helpers. A typical test builds a shooter, locks, fires or draws through
 * its Aim, lets frames or seconds pass, then reads transforms, health and what the spawner still
 * has out. Returned shots and lines are still read through their old pointers, because giving an
 * object back to its pool does not destroy it. Loops over cases tear their objects down at the end
 * of each pass, since the next pass reuses the same places.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/Aim.h"
#include "actors/LineProjector.h"
#include "actors/ProjectileForward.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/WorldText.h"
#include "presentation/DamageUI.h"
#include "CombatScene.h"

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Actors::Aim;
using Ombrel::Actors::LineProjector;
using Ombrel::Actors::ProjectileForward;
using Ombrel::Items::StatValue;

namespace combat_test {
namespace {

// Heading in degrees, 0 along +z and 90 along +x. Height is left out, so (4, 0, 6) gives about
// 33.7 whatever its y.
float Yaw(const Vec3& v) { return std::atan2(v.x, v.z) * engine::math::Rad2Deg; }
// Signed difference within -180 to 180, so headings on either side of the wrap compare as close:
// 359 against 1 gives -2, not 358.
float YawDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

using AimTest = CombatScene;

// The body faces the target turned by +drift; the error tends to 0; a shot
// along the body's forward flies straight at the target and strikes it.
TEST_F(AimTest, LockTurnsTheBodyByTheDriftAndShotsFlyAtTheTarget) {
  struct Case {
    float drift;
    bool smooth;
  };
  // With the target at a heading of about 33.7, a drift of -25 must leave the body at about 8.7,
  // and a drift of 10 at about 43.7.
  const Case cases[] = {{0, false}, {10, false}, {10, true}, {-25, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drift " << c.drift << (c.smooth ? " smooth" : " snap"));
    Aim* aim = MakeShooter(Vec3(0, 0, 0), c.drift);
    Actor* target = testing_support::MakeTestEnemy(h.Rt(), Vec3(4, 0, 6));
    aim->LockTarget(&target->GetTransform(), c.smooth);
    // A single frame first, because a smooth lock must still be visibly short of its goal here;
    // the 40 frames below then let it settle.
    h.Frame();
    if (c.smooth) {
      EXPECT_GT(aim->AngleToTarget(), 3) << "a smooth lock turns over several frames";
    }
    h.Frames(40);
    const float toTarget = Yaw(Vec3(4, 0, 6));
    EXPECT_NEAR(YawDiff(Yaw(aim->GetTransform().Forward()), toTarget + c.drift), 0, 0.2f);
    EXPECT_NEAR(aim->AngleToTarget(), 0, 0.2f);

    // The direction passed is the body's forward, which is off the target by the drift. The shot
    // must have that drift taken out: for a drift of 10 the body points to about 43.7 and the shot
    // to 33.7.
    ProjectileForward* shot = aim->FireProjectileForward(aim->GetActor(), "projectile_1", Vec3(0, 1.4f, 0),
                                                         aim->GetTransform().Forward(), 15);
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(YawDiff(Yaw(shot->GetTransform().Forward()), toTarget), 0, 0.2f);
    h.Seconds(0.5f);
    EXPECT_FALSE(spawner->IsOut(&shot->GameObject())) << "struck and given back";
    EXPECT_LT(target->GetSV(StatValue::Health), 100);
    // Both go at once, or the next case would start with a second shooter and enemy standing in
    // the same spots.
    h.Rt().DestroyImmediate(&aim->GameObject());
    h.Rt().DestroyImmediate(&target->GameObject());
  }
}

TEST_F(AimTest, AngleToTargetIsUnsignedAndZeroWithoutALock) {
  Aim* aim = MakeShooter(Vec3(0));
  EXPECT_EQ(aim->AngleToTarget(), 0);
  Object* left = h.Rt().CreateObject("left");
  left->GetTransform().SetPosition(Vec3(-5, 3, 0));  // height never counts
  // No frame runs between this lock and the next check, so the body still faces +z and the angle
  // is the full quarter turn. The target lies to the left, where a signed angle would be -90.
  aim->LockTarget(&left->GetTransform(), false);
  EXPECT_NEAR(aim->AngleToTarget(), 90, 1e-3f);
  // Locking null is how a lock is released. It happens before any frame has run, so the body never
  // had a chance to turn towards the target.
  aim->LockTarget(nullptr, false);
  EXPECT_EQ(aim->AngleToTarget(), 0);
  h.Frame();
  EXPECT_NEAR(Yaw(aim->GetTransform().Forward()), 0, 1e-3f) << "a released lock leaves the facing alone";
}

TEST_F(AimTest, ADeadOwnerNoLongerTurns) {
  Aim* aim = MakeShooter(Vec3(0));
  aim->GetActor()->Kill();
  Object* right = h.Rt().CreateObject("right");
  right->GetTransform().SetPosition(Vec3(5, 0, 0));
  // The lock is taken after the death and without smoothing, so a living owner would be facing 90
  // degrees well within the three frames.
  aim->LockTarget(&right->GetTransform(), false);
  h.Frames(3);
  EXPECT_NEAR(Yaw(aim->GetTransform().Forward()), 0, 1e-3f);
}

using ProjectileTest = CombatScene;

// Who fired, what it meets, and what comes of it.
TEST_F(ProjectileTest, OutcomeBySideOfShooterAndStruck) {
  struct Case {
    const char* name;
    bool enemyShooter;
    enum Struck { Enemy, Player, Wall } struck;
    bool stops;
    // Walls have no health, so their 0 is a filler that is not compared.
    float health;         // of the struck actor afterwards
    const char* effect;   // out afterwards, or null
    const char* sounds;   // played by the hit
    int damageTexts;
  };
  const Case cases[] = {
      {"player shot into an enemy", false, Case::Enemy, true, 85, "bullet_hit_enemy", "bullet_hit_body", 1},
      {"enemy shot into the player", true, Case::Player, true, 90, "bullet_hit_player", "", 0},
      {"enemy shot through another enemy", true, Case::Enemy, false, 100, nullptr, "", 0},
      {"player shot through the player's side", false, Case::Player, false, 100, nullptr, "", 0},
      {"player shot into a wall", false, Case::Wall, true, 0, "bullet_hit_wall", "bullet_hit_wall", 0},
      {"enemy shot into a wall", true, Case::Wall, true, 0, "bullet_hit_wall", "bullet_hit_wall", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Random::Seed(3);  // this seed's first draw is not critical
    // The shooter stands well behind the muzzle point given below, at z = 0, so the bullet covers
    // only the last three units to what it meets.
    Aim* shooter = MakeShooter(Vec3(0, 0, -10), 0, c.enemyShooter);
    Actor* struck = nullptr;
    Object* wall = nullptr;
    if (c.struck == Case::Enemy) struck = testing_support::MakeTestEnemy(h.Rt(), Vec3(0, 0, 3));
    // MakeShooter marks its actor as the player unless told otherwise, which is what puts this
    // target on the player's side.
    if (c.struck == Case::Player) struck = MakeShooter(Vec3(0, 0, 3))->GetActor();
    if (c.struck == Case::Wall) wall = MakeWall(Vec3(0, 0, 3), Vec3(4, 2, 1));
    Object* struckObject = struck ? &struck->GameObject() : wall;
    // Raised a little so that the height check on the effect can tell the struck object's height,
    // 0.25, from both the floor at 0 and the bullet's 1.4.
    struckObject->GetTransform().SetPosition(struckObject->GetTransform().Position() + Vec3(0, 0.25f, 0));
    h.Frame();
    // Empties the play log, so that the later call returns only what was played from the shot
    // onwards.
    TakePlays();
    ProjectileForward* shot = shooter->FireProjectileForward(shooter->GetActor(), "projectile_1", Vec3(0, 1.4f, 0),
                                                             Vec3(0, 0, 1), c.enemyShooter ? 10 : 15);
    ASSERT_NE(shot, nullptr);
    // Long enough for the bullet to arrive, yet short enough that effects and damage numbers are
    // still out to be counted.
    h.Seconds(0.5f);
    EXPECT_EQ(spawner->IsOut(&shot->GameObject()), !c.stops);
    if (struck) {
      EXPECT_FLOAT_EQ(struck->GetSV(StatValue::Health), c.health);
    }
    EXPECT_EQ(TakePlays(), c.sounds);
    EXPECT_EQ(Out("damage_text"), c.damageTexts);
    // Checks all three effect pools, so a wrong or additional effect fails as surely as a missing
    // one.
    for (const char* id : {"bullet_hit_player", "bullet_hit_enemy", "bullet_hit_wall"})
      EXPECT_EQ(Out(id), c.effect && std::string(c.effect) == id ? 1 : 0) << id;
    if (c.effect) {
      // At the bullet's place, at the struck object's height.
      for (const auto& o : spawner->ActiveObjects())
        if (o && o->Name() == c.effect) {
          const Vec3 at = o->GetTransform().Position();
          EXPECT_NEAR(at.x, 0, 0.05f);
          EXPECT_NEAR(at.y, 0.25f, 1e-4f);
          EXPECT_GT(at.z, 1.5f);
          EXPECT_LT(at.z, 3.0f);
        }
    } else {
      // A bullet that passes through must be beyond z = 5, past the object at 3. It has no
      // lifetime of its own, so it is handed back here by hand.
      EXPECT_GT(shot->GetTransform().Position().z, 5) << "flew on";
      spawner->UnSpawn(&shot->GameObject());
    }
    h.Seconds(0.8f);  // effects and numbers go back by themselves
    EXPECT_EQ(Out("bullet_hit_enemy") + Out("bullet_hit_player") + Out("bullet_hit_wall") + Out("damage_text"), 0);
    h.Rt().DestroyImmediate(&shooter->GameObject());
    h.Rt().DestroyImmediate(struckObject);
    h.Frame();
  }
}

// Over many hits about a fifth are critical: double damage, a red number and
// a camera shake; the others are plain. Every hit nudges the enemy along the
// bullet's flight by one physics step of the knock-back speed.
TEST_F(ProjectileTest, CriticalHitsDoubleDamageShakeTheCameraAndEveryHitKnocksBack) {
  engine::Random::Seed(11);
  Aim* shooter = MakeShooter(Vec3(0, 0, -10));
  auto* noise = Ombrel::CameraExtension::Instance()->GetComponent<engine::RigNoise>();
  ASSERT_NE(noise, nullptr);
  int criticals = 0;
  constexpr int kShots = 120;
  for (int i = 0; i < kShots; ++i) {
    // A fresh enemy for each shot starts at 100 health, so the loss is one hit's damage and
    // nothing carried over.
    Actor* enemy = testing_support::MakeTestEnemy(h.Rt(), Vec3(0, 0, -7));
    h.Frame();
    const float zBefore = enemy->GetTransform().Position().z;
    // Cleared before each shot, or a shake left from an earlier critical would be taken for this
    // one's.
    noise->amplitudeGain = 0;
    shooter->FireProjectileForward(shooter->GetActor(), "projectile_1", Vec3(0, 1.4f, -9.4f), Vec3(0, 0, 1), 15);
    // The checks below need the hit to have landed while the shake still has its full gain.
    h.Frames(12);
    const float lost = 100 - enemy->GetSV(StatValue::Health);
    ASSERT_TRUE(lost == 15 || lost == 30) << lost;
    const bool critical = lost == 30;
    criticals += critical;
    EXPECT_EQ(noise->amplitudeGain == 2, critical) << "shot " << i;
    for (const auto& o : spawner->ActiveObjects())
      if (o && o->Name() == "damage_text") {
        auto* text = o->GetComponentInChildren<engine::WorldText>();
        EXPECT_EQ(text->text, critical ? "30" : "15");
        EXPECT_EQ(text->color.g, critical ? 0 : 1);
      }
    // 10 x 2 units per second for one 0.02 s step.
    EXPECT_NEAR(enemy->GetTransform().Position().z - zBefore, 0.4f, 0.05f) << "shot " << i;
    h.Rt().DestroyImmediate(&enemy->GameObject());
    // Lets the damage number return to its pool; otherwise the next pass would find it among the
    // active objects and compare it with the wrong shot.
    h.Seconds(0.8f);
  }
  // Of 120 shots about 24 should be critical, and the margin accepts 15 to 33. The fixed seed
  // above keeps the draws the same from run to run.
  EXPECT_NEAR(static_cast<float>(criticals) / kShots, 0.2f, 0.08f);
}

TEST_F(ProjectileTest, ABulletWhoseShooterIsGoneKeepsItsSide) {
  Aim* shooter = MakeShooter(Vec3(0, 0, -10), 0, /*enemy=*/true);
  Actor* other = testing_support::MakeTestEnemy(h.Rt(), Vec3(0, 0, 0));
  Actor* player = MakeShooter(Vec3(0, 0, 4))->GetActor();
  h.Frame();
  shooter->FireProjectileForward(shooter->GetActor(), "projectile_1", Vec3(0, 1.4f, -9), Vec3(0, 0, 1), 10);
  // The shooter goes before a single frame has passed, so the bullet cannot ask it for its side on
  // impact and must have it from the moment of firing.
  h.Rt().DestroyImmediate(&shooter->GameObject());
  h.Seconds(1);
  // The other enemy stands at z = 0, squarely between the muzzle at -9 and the player at 4, so the
  // bullet must cross it to reach the player.
  EXPECT_FLOAT_EQ(other->GetSV(StatValue::Health), 100) << "an enemy's bullet passes enemies";
  EXPECT_FLOAT_EQ(player->GetSV(StatValue::Health), 90);
}

TEST_F(ProjectileTest, FlightIsStraightAtConstantSpeedWithNoLifetime) {
  Aim* shooter = MakeShooter(Vec3(0));
  ProjectileForward* shot =
      shooter->FireProjectileForward(shooter->GetActor(), "projectile_1", Vec3(0, 1.4f, 0), Vec3(1, 0, 0), 15);
  h.Seconds(10);
  EXPECT_TRUE(spawner->IsOut(&shot->GameObject()));
  // The allowance is 0.05 seconds of flight, which covers a step more or less at the start. The
  // unchanged height below shows that gravity does not act on the shot.
  EXPECT_NEAR(shot->rb->Position().x, shot->velocity * 10, shot->velocity * 0.05f);
  EXPECT_NEAR(shot->rb->Position().z, 0, 1e-3f);
  EXPECT_NEAR(shot->rb->Position().y, 1.4f, 1e-3f);
}

using LineProjectorTest = CombatScene;

TEST_F(LineProjectorTest, DrawsFlatToTheFirstWallOrFiftyUnits) {
  struct Case {
    const char* name;
    Vec3 target;        // target position, or the direction when !useTarget
    bool useTarget;
    bool wall;          // a wall across x = 6
    // The wall is centred on x = 6 and 1 thick, so its near face stops the line at 5.5. Without a
    // wall the line runs on past a target 10 units away to its full 50.
    float wantLength;   // of the drawn line, on the floor
  };
  const Case cases[] = {
      {"target above, no wall", Vec3(10, 4, 0), true, false, 50},
      {"target below, wall", Vec3(10, -2, 0), true, true, 5.5f},
      {"direction, no wall", Vec3(1, 0, 0), false, false, 50},
      {"direction, wall", Vec3(1, 0, 0), false, true, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aim* aim = MakeShooter(Vec3(0, 0.5f, 0));
    Object* wall = c.wall ? MakeWall(Vec3(6, 0, 0), Vec3(1, 2, 10)) : nullptr;
    Object* target = h.Rt().CreateObject("target");
    target->GetTransform().SetPosition(c.target);
    // The two overloads differ in the last argument: a transform is aimed at, a vector is taken as
    // the direction.
    LineProjector* line = c.useTarget ? aim->Draw("aim_1", &aim->GetTransform(), &target->GetTransform())
                                      : aim->Draw("aim_1", &aim->GetTransform(), c.target);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GameObject().Parent(), aim->GameObject().Parent()) << "beside the character";
    h.Frames(2);
    auto* r = line->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(r->PositionCount(), 2);
    const Vec3 p0 = r->GetPosition(0), p1 = r->GetPosition(1);
    // The shooter stands at 0.5, so the line floats 0.02 above its feet. Both ends share that
    // height even with targets at 4 or -2.
    EXPECT_NEAR(p0.y, 0.52f, 1e-4f);
    EXPECT_NEAR(p1.y, 0.52f, 1e-4f) << "flat along the floor";
    EXPECT_NEAR(glm::length(p1 - p0), c.wantLength, 1e-3f);
    aim->ClearLines();
    EXPECT_FALSE(spawner->IsOut(&line->GameObject()));
    EXPECT_FALSE(line->startTransform);
    EXPECT_FALSE(line->targetTransform);
    EXPECT_EQ(line->direction, Vec3(0)) << "a line given back forgets where it went";
    h.Rt().DestroyImmediate(&aim->GameObject());
    h.Rt().DestroyImmediate(target);
    if (wall) h.Rt().DestroyImmediate(wall);
  }
}

TEST_F(LineProjectorTest, ClearingHandsBackOnlyLinesStillOutAndDestructionClears) {
  Aim* aim = MakeShooter(Vec3(0));
  LineProjector* a = aim->Draw("aim_1", &aim->GetTransform(), Vec3(1, 0, 0));
  LineProjector* b = aim->Draw("aim_1", &aim->GetTransform(), Vec3(0, 0, 1));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(aim->allLines.size(), 2u);
  // The aim still lists this line, so clearing must notice that it is no longer out, skip it and
  // still empty the list.
  spawner->UnSpawn(&a->GameObject());  // went back by another hand
  aim->ClearLines();
  EXPECT_TRUE(aim->allLines.empty());
  EXPECT_FALSE(spawner->IsOut(&b->GameObject()));
  LineProjector* c = aim->Draw("aim_1", &aim->GetTransform(), Vec3(0, 0, 1));
  h.Frame();
  // Destroy is followed by a frame before the check, unlike the DestroyImmediate used elsewhere;
  // clearing up is left to the aim's own destruction.
  h.Rt().Destroy(&aim->GameObject());
  h.Frame();
  EXPECT_FALSE(spawner->IsOut(&c->GameObject())) << "a destroyed aim gives its lines back";
}

TEST_F(LineProjectorTest, UnknownPoolsGiveNothing) {
  Aim* aim = MakeShooter(Vec3(0));
  EXPECT_EQ(aim->Draw("no_such_line", &aim->GetTransform(), Vec3(1, 0, 0)), nullptr);
  // An unknown pool id yields null, so callers have to check the result before using it. A failed
  // draw must not leave an entry in the list either.
  EXPECT_EQ(aim->FireProjectileForward(aim->GetActor(), "no_such_bullet", Vec3(0), Vec3(0, 0, 1), 1), nullptr);
  EXPECT_TRUE(aim->allLines.empty());
}

}  // namespace
}  // namespace combat_test
