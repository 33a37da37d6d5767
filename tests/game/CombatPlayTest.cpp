// The player in the real game: targeting and shooting during the alert, the
// stealth kill before it, footsteps, death. Enemies are test-only stand-ins
// for the guards (tests/support/TestEnemy).
#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "actors/Aim.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Spawner.h"
#include "presentation/ActorMarkers.h"
#include "presentation/Indicator.h"
#include "support/TestEnemy.h"

using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Items::StatValue;

namespace {

class CombatPlay : public PlayFixture {
 protected:
  Ombrel::Actors::Player* P() { return Ombrel::Actors::Player::Instance(); }
  Actor* Enemy(const Vec3& at) { return LevelEnemy(at); }
  // Raises the alarm and runs until the alert is in force.
  void Alert() {
    Game()->StartAlert();
    for (int i = 0; i < 120 && !Game()->IsOnAlert(); ++i) h->Frame();
    ASSERT_TRUE(Game()->IsOnAlert());
  }
  // Frame numbers of the plays of `clip` since the start.
  std::vector<uint64_t> PlaysOf(const std::string& clip) {
    std::vector<uint64_t> out;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays())
      if (p.clip == clip) out.push_back(p.frame);
    return out;
  }
  bool IndicatorShown(Actor* a) {
    auto* r = Ombrel::ActorMarkers::IndicatorFor(*a)->spriteRenderer.Get();
    return r && r->Enabled();
  }
};

// The best target is behind the player: it turns, holds the first shot until
// "aim" is fully in and the aim error is below 3 degrees, then fires every
// 1/8 s; the target loses health per hit and dies, and the next one is taken.
TEST_F(CombatPlay, OnAlertTheStandingPlayerTurnsToTheBestTargetShootsEightASecondAndKillsIt) {
  Levels({FloorLevel()});
  Boot();
  Actor* nearer = Enemy(Vec3(2, 0, -4));
  Actor* farther = Enemy(Vec3(-3, 0, 8));
  h->Frames(5);
  EXPECT_EQ(P()->CombatTarget(), nullptr) << "no targeting before the alert";
  EXPECT_TRUE(PlaysOf("pistol_shot").empty());
  Alert();
  EXPECT_EQ(P()->CombatTarget(), nearer);
  EXPECT_TRUE(IndicatorShown(nearer));
  EXPECT_FALSE(IndicatorShown(farther));

  auto* animator = Player()->Animator();
  Ombrel::Actors::Aim* aim = P()->GetAim();
  bool turned = false;
  uint64_t firstShot = 0;
  for (int i = 0; i < 120 && !firstShot; ++i) {
    h->Frame();
    if (!PlaysOf("pistol_shot").empty()) {
      firstShot = engine::Time::FrameCount();
      EXPECT_LT(aim->AngleToTarget(), 3.0f) << "the first shot waits for the aim error";
      break;
    }
    turned |= aim->AngleToTarget() >= 3.0f;
    const bool ready = animator->CurrentStateName() == "aim" && animator->CurrentStateWeight() >= 1 &&
                       aim->AngleToTarget() < 3.0f;
    EXPECT_FALSE(ready) << "ready yet no shot, frame " << i;
  }
  ASSERT_NE(firstShot, 0u);
  EXPECT_TRUE(turned) << "the player had to turn round first";

  // Volleys at 8 a second; each hit takes 15 (30 when critical).
  h->Seconds(0.5f);
  std::vector<uint64_t> shots = PlaysOf("pistol_shot");
  ASSERT_GE(shots.size(), 4u);
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GE(shots[i] - shots[i - 1], 7u);
    EXPECT_LE(shots[i] - shots[i - 1], 8u);
  }
  const float lost = 100 - nearer->GetSV(StatValue::Health);
  EXPECT_GE(lost, 45);
  EXPECT_EQ(std::fmod(lost, 15.0f), 0);
  for (int i = 0; i < 120 && !nearer->IsDead(); ++i) h->Frame();
  EXPECT_TRUE(nearer->IsDead());
  h->Frame();
  EXPECT_EQ(P()->CombatTarget(), farther) << "a dead target is dropped and the next one taken";
  h->Seconds(2.5f);
  EXPECT_TRUE(farther->IsDead());
  h->Seconds(1);
  EXPECT_EQ(P()->CombatTarget(), nullptr);
  EXPECT_EQ(animator->CurrentStateName(), "idle") << "no target left: back to idle";
}

TEST_F(CombatPlay, AWallBetweenThemStopsTheShots) {
  Levels({FloorLevel(R"({"template": "WallHorizontal", "position": [0, 0, 3], "payload": {"size": 6}})")});
  Boot();
  Actor* enemy = Enemy(Vec3(0, 0, 6));
  Alert();
  h->Seconds(2);
  EXPECT_GE(PlaysOf("pistol_shot").size(), 10u) << "it still targets and shoots";
  EXPECT_FLOAT_EQ(enemy->GetSV(StatValue::Health), 100);
  EXPECT_GE(PlaysOf("bullet_hit_wall").size(), 10u);
  EXPECT_TRUE(PlaysOf("bullet_hit_body").empty());
}

// Moving holds fire and releases the aim; once it stands again the first
// shot comes no earlier than 1/16 s later.
TEST_F(CombatPlay, AMovingPlayerDoesNotShoot) {
  Levels({FloorLevel()});
  Boot();
  Actor* enemy = Enemy(Vec3(0, 0, 7));
  Alert();
  Press(270, 300);
  HoldAt(290, 300, 60);  // running sideways for a second
  EXPECT_TRUE(Player()->IsRunning());
  EXPECT_TRUE(PlaysOf("pistol_shot").empty());
  EXPECT_FALSE(P()->GetAim()->target) << "the aim is released while moving";
  EXPECT_EQ(P()->CombatTarget(), enemy) << "re-picked every frame while moving";
  EXPECT_FLOAT_EQ(enemy->GetSV(StatValue::Health), 100);
  Release();
  const uint64_t stopped = engine::Time::FrameCount();
  h->Seconds(1.5f);
  const auto shots = PlaysOf("pistol_shot");
  ASSERT_FALSE(shots.empty()) << "standing again, it fights";
  EXPECT_GE(static_cast<double>(shots[0] - stopped) / 60.0, 1.0 / 16 - 1e-6);
}

// Once the shooting has started, a drag takes the player away at running
// speed with no shot, whether the target could come to him or not (behind a
// wall it cannot, so a rooted player would never finish the level); standing
// again, he fights on no earlier than 1/16 s later.
TEST_F(CombatPlay, ADragAfterTheShootingHasStartedRunsAndHoldsFire) {
  struct Case {
    const char* name;
    std::string level;
    Vec3 enemy;
  };
  const std::string longFloor = R"({"levelType": "main", "items": [
    {"template": "Ground", "position": [-10, 0, -5], "payload": {"size": {"x": 20, "y": 40}}},
    {"template": "WallHorizontal", "position": [0, 0, 26], "payload": {"size": 8}},
    {"template": "Player", "id": "player", "position": [0, 0, 0]}]})";
  const Case cases[] = {
      {"a target 8 units away", FloorLevel(), Vec3(0, 0, 8)},
      {"a target 30 units away behind a wall", longFloor, Vec3(0, 0, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Levels({c.level});
    Boot();
    Actor* enemy = Enemy(c.enemy);
    Alert();
    for (int i = 0; i < 120 && PlaysOf("pistol_shot").size() < 3; ++i) h->Frame();
    ASSERT_GE(PlaysOf("pistol_shot").size(), 3u) << "the shooting has started";
    ASSERT_TRUE(Player()->IsAttacking());

    const Vec3 from = Player()->GetTransform().Position();
    Press(270, 300);
    HoldAt(300, 300, 1);
    const size_t shotsBefore = PlaysOf("pistol_shot").size();
    HoldAt(300, 300, 30);  // half a second to the right
    const Vec3 moved = Player()->GetTransform().Position() - from;
    EXPECT_GT(moved.x, 3.0f) << "ran " << glm::length(moved) << " units";
    EXPECT_LT(std::abs(moved.z), 0.3f);
    EXPECT_TRUE(Player()->IsRunning());
    EXPECT_EQ(Player()->Animator()->CurrentStateName(), "run") << "the shooting pose is dropped";
    EXPECT_EQ(PlaysOf("pistol_shot").size(), shotsBefore) << "no shot while moving";
    EXPECT_FALSE(P()->GetAim()->target) << "the aim is released";

    Release();
    const uint64_t stopped = engine::Time::FrameCount();
    h->Seconds(1.5f);
    const auto shots = PlaysOf("pistol_shot");
    ASSERT_GT(shots.size(), shotsBefore) << "standing again, he fights";
    EXPECT_GE(static_cast<double>(shots[shotsBefore] - stopped) / 60.0, 1.0 / 16 - 1e-6);
    EXPECT_FALSE(enemy->IsDead() && c.enemy.z > 20) << "the wall keeps taking the shots";
  }
}

// Walked up to point-blank range with a drag, the standing player's shots
// strike the target even though his muzzle is level with its body or past
// its near side.
TEST_F(CombatPlay, PointBlankShotsStrikeTheTarget) {
  Levels({FloorLevel()});
  Boot();
  Actor* enemy = Enemy(Vec3(0, 0, 4));
  enemy->walkSpeed = 0;  // busy on the spot, so no stealth kill
  enemy->Walk(Vec3(0, 0, -1), false);
  Alert();
  Press(270, 300);
  for (int i = 0; i < 120; ++i) {
    HoldAt(270, 330, 1);  // up the screen: towards the target
    const Vec3 gap = enemy->GetTransform().Position() - Player()->GetTransform().Position();
    if (glm::length(gap) < 1.0f) break;
  }
  Release();
  const float distance =
      glm::length(enemy->GetTransform().Position() - Player()->GetTransform().Position());
  ASSERT_LT(distance, 1.0f);
  engine::AudioDevice::Of(h->Rt()).ClearPlays();
  h->Seconds(1);
  const size_t shots = PlaysOf("pistol_shot").size();
  ASSERT_GE(shots, 4u);
  EXPECT_EQ(PlaysOf("bullet_hit_body").size(), shots) << "every shot strikes, from " << distance << " units";
  EXPECT_LE(enemy->GetSV(StatValue::Health), 100 - 15.0f * static_cast<float>(shots - 1));
}

TEST_F(CombatPlay, BeforeTheAlertNothingIsTargetedOrShot) {
  Levels({FloorLevel()});
  Boot();
  Actor* enemy = Enemy(Vec3(2, 0, 0));
  enemy->Walk(Vec3(0, 0, 1), false);  // busy, so no stealth kill either
  enemy->walkSpeed = 0;
  h->Seconds(2);
  EXPECT_EQ(P()->CombatTarget(), nullptr);
  EXPECT_TRUE(PlaysOf("pistol_shot").empty());
  EXPECT_FALSE(IndicatorShown(enemy));
  EXPECT_FALSE(enemy->IsDead());
}

// Before the alarm: the player stops next to an idle enemy and it dies at
// once, with no alarm and no sound.
TEST_F(CombatPlay, StandingBesideAnIdleEnemyKillsItSilentlyWithoutAlarm) {
  Levels({FloorLevel()});
  Boot();
  Actor* enemy = Enemy(Vec3(2.2f, 0, 0));
  h->Frames(5);
  // Walk up to it; walking past, nothing happens.
  Press(270, 300);
  HoldAt(271, 300, 24);
  EXPECT_LT(enemy->GetTransform().Position().x - Player()->GetTransform().Position().x, 1.1f) << "within reach";
  EXPECT_FALSE(enemy->IsDead()) << "no kill while walking";
  engine::AudioDevice::Of(h->Rt()).ClearPlays();
  Release();  // stops within reach
  for (int i = 0; i < 30 && !enemy->IsDead(); ++i) h->Frame();
  ASSERT_TRUE(enemy->IsDead());
  EXPECT_FALSE(Game()->IsAlertExecuted());
  EXPECT_TRUE(engine::AudioDevice::Of(h->Rt()).Plays().empty()) << engine::AudioDevice::Of(h->Rt()).PlayLog();
  EXPECT_FLOAT_EQ(enemy->GetSV(StatValue::Health), 100) << "no damage roll";
  EXPECT_EQ(Player()->Animator()->CurrentStateName(), "attack");
  h->Seconds(1);
  EXPECT_EQ(Player()->Animator()->CurrentStateName(), "idle");
  const Vec3 toVictim = enemy->GetTransform().Position() - Player()->GetTransform().Position();
  EXPECT_LT(engine::math::Angle(Player()->GetTransform().Forward(), Vec3(toVictim.x, 0, toVictim.z)), 2.0f);
}

TEST_F(CombatPlay, FootstepsComeTwiceInEachCycleOfSixTenths) {
  Levels({FloorLevel()});
  Boot();
  engine::AudioDevice::Of(h->Rt()).ClearPlays();
  Press(270, 300);
  const uint64_t start = engine::Time::FrameCount();
  HoldAt(271, 300, 72);  // 1.2 s of walking
  std::vector<double> at;
  for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays())
    if (p.clip.rfind("footstep", 0) == 0) at.push_back(static_cast<double>(p.frame - start) / 60.0);
  ASSERT_EQ(at.size(), 4u);
  const double want[] = {0.1, 0.4, 0.7, 1.0};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i], want[i], 0.04) << i;
  Release();
  h->Frames(60);
  EXPECT_EQ(P()->runDuration, 0);
  EXPECT_EQ(P()->step, 0);
}

TEST_F(CombatPlay, DustStartsWithRunningOnly) {
  Levels({FloorLevel()});
  Boot();
  engine::Object* dust = P()->dustParticleObject.Get();
  ASSERT_NE(dust, nullptr);
  Press(270, 300);
  HoldAt(271, 300, 30);
  EXPECT_FALSE(dust->ActiveSelf()) << "walking raises no dust";
  Release();
  Game()->StartAlert();
  Press(270, 300);
  HoldAt(271, 300, 30);
  EXPECT_TRUE(Player()->IsRunning());
  EXPECT_TRUE(dust->ActiveSelf());
}

TEST_F(CombatPlay, ThePlayerDiesInTheFrameItsHealthRunsOut) {
  Levels({FloorLevel()});
  Boot();
  Enemy(Vec3(0, 0, 6));
  Alert();
  h->Frames(30);
  Player()->DamageSV(StatValue::Health, 100);
  h->Frame();
  EXPECT_TRUE(Player()->IsDead());
  const size_t shots = PlaysOf("pistol_shot").size();
  h->Seconds(1);
  EXPECT_EQ(PlaysOf("pistol_shot").size(), shots) << "a dead player does nothing more";
}

}  // namespace
