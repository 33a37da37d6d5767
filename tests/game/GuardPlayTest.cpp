// The guards and the dog in the real game: the alarm on the second frame in
// sight, the alerted pose, the melee strike, the ranged burst, the dog's
// moveset, death and removal. The player's own fighting is switched off
// where it would get in the way of the timings.
#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "actors/Aim.h"
#include "actors/Dog.h"
#include "actors/GuardMelee.h"
#include "actors/GuardRange.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "actors/StealthKill.h"
#include "actors/ai/Alert.h"
#include "actors/ai/Chase.h"
#include "actors/ai/Idle.h"
#include "actors/ai/Patrol.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "framework/AudioManager.h"
#include "framework/Spawner.h"
#include "presentation/ActorMarkers.h"
#include "presentation/ScaleAndFollow.h"

using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Actors::Dog;
using Ombrel::Actors::Enemy;
using Ombrel::Actors::GuardMelee;
using Ombrel::Actors::GuardRange;
using Ombrel::Items::StatValue;
namespace States = Ombrel::AI::States;

namespace {

// One enemy record of a level source.
std::string EnemyAt(const std::string& kind, const std::string& id, const Vec3& at, float yaw,
                    const std::string& route = "") {
  std::string s = R"({"template": ")" + kind + R"(", "id": ")" + id + R"(", "position": [)" + std::to_string(at.x) +
                  ", 0, " + std::to_string(at.z) + "], \"rotation\": " + std::to_string(yaw);
  if (kind != "Dog" && kind != "Dog2") s += R"(, "payload": {"waypointId": ")" + route + "\"}";
  return s + "}";
}

class GuardPlay : public PlayFixture {
 protected:
  template <class T>
  T* Find(const std::string& id) {
    return dynamic_cast<T*>(Game()->stage->FindItemByID(id));
  }
  // The player stands still and holds his fire (his stealth kill stays).
  // The player's template without the silent kill, for a guard that starts
  // within its reach (before Boot).
  void PlayerStrikesNobody() {
    const engine::Template* player = engine::Resources::Load("Items/Player");
    ASSERT_NE(player, nullptr);
    auto build = player->build;
    h->Rt().Templates().Unregister("Items/Player");
    h->Rt().Templates().Register("Items/Player", [build](engine::Object& root) {
      build(root);
      root.GetComponent<Ombrel::Actors::StealthKill>()->SetEnabled(false);
    });
  }
  // Neither shoots nor strikes silently (a guard in reach would die).
  void PlayerHoldsFire() {
    Ombrel::Actors::Player::Instance()->SetEnabled(false);
    Ombrel::Actors::Player::Instance()->GameObject().GetComponent<Ombrel::Actors::StealthKill>()->SetEnabled(false);
  }
  void PlaceAt(Actor* a, const Vec3& at) { a->GetTransform().SetPosition(at); }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays()) n += p.clip == clip;
    return n;
  }
  std::vector<double> PlaySeconds(const std::string& clip, uint64_t fromFrame) {
    std::vector<double> out;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays())
      if (p.clip == clip) out.push_back(static_cast<double>(p.frame - fromFrame) / 60.0);
    return out;
  }
  int Out(const std::string& id) {
    int n = 0;
    for (const auto& o : Mirel::Spawner::Instance()->ActiveObjects()) n += o && o->Name() == id;
    return n;
  }
  // Runs frames until `done` holds (at most `seconds`); the frames it took.
  template <class F>
  int RunUntil(F done, float seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return i;
      h->Frame();
    }
    return done() ? static_cast<int>(seconds * 60) : -1;
  }
  static double Seconds(int frames) { return frames / 60.0; }
};

// A watcher at kWatcher facing -z cannot see the player's start at the
// origin (or kAway), and sees kInSight (out of a silent kill's reach).
const Vec3 kWatcher(3, 0, 10), kAway(0, 0, 0), kInSight(3, 0, 7);

struct GlimpseCase {
  const char* kind;
  int shouts;  // the guards shout, the dog does not
};
class Glimpse : public GuardPlay, public ::testing::WithParamInterface<GlimpseCase> {};

TEST_P(Glimpse, AOneFrameGlimpseRaisesNothingAndTheSecondFrameRaisesTheAlarm) {
  Levels({FloorLevel(EnemyAt(GetParam().kind, "e", kWatcher, 180))});
  Boot();
  PlaceAt(Player(), kAway);
  h->Frames(3);
  PlaceAt(Player(), kInSight);
  h->Frame();
  PlaceAt(Player(), kAway);
  h->Frames(5);
  EXPECT_FALSE(Game()->IsAlertExecuted()) << "a glimpse of one frame";
  EXPECT_EQ(Plays("guard_shout"), 0);

  PlaceAt(Player(), kInSight);
  h->Frame();
  EXPECT_FALSE(Game()->IsAlertExecuted()) << "the first frame in sight";
  h->Frame();
  EXPECT_TRUE(Game()->IsAlertExecuted()) << "the second frame in sight";
  EXPECT_GT(Find<Enemy>("e")->PlayerSightedDuration(), 0);
  h->Frames(10);
  EXPECT_EQ(Plays("guard_shout"), GetParam().shouts);
  EXPECT_EQ(Plays("alarm"), 1);
}
INSTANTIATE_TEST_SUITE_P(EachKind, Glimpse,
                         ::testing::Values(GlimpseCase{"GuardMelee", 1}, GlimpseCase{"GuardRange", 1},
                                           GlimpseCase{"Dog", 0}),
                         [](const auto& info) { return std::string(info.param.kind); });

// Another's alarm alerts every guard: each stands under its own marker; one
// that then sees the player does not shout.
TEST_F(GuardPlay, AGuardAlertedByAnotherStandsUnderItsMarkerAndDoesNotShout) {
  Levels({FloorLevel(EnemyAt("GuardMelee", "a", kWatcher, 180) + ",\n" +
                     EnemyAt("GuardRange", "b", Vec3(-3, 0, 10), 0))});
  Boot();
  PlaceAt(Player(), kAway);
  h->Frames(3);
  Game()->StartAlert();  // raised elsewhere
  h->Frames(2);
  for (const char* id : {"a", "b"}) {
    SCOPED_TRACE(id);
    auto* guard = Find<Ombrel::Actors::Guard>(id);
    EXPECT_TRUE(guard->isAlerted);
    EXPECT_NE(guard->Brain()->CurrentStateAs<States::Alert>(), nullptr);
    EXPECT_EQ(guard->GetActor()->Animator()->CurrentStateName(), "idle");
    ASSERT_NE(Ombrel::ActorMarkers::AlarmedMarkFor(*guard->GetActor()), nullptr);
    EXPECT_EQ(Ombrel::ActorMarkers::AlarmedMarkFor(*guard->GetActor())->GetComponent<Ombrel::ScaleAndFollow>()->TransformTargetFollow(),
              &guard->GetTransform());
    const Vec3 mark = Ombrel::ActorMarkers::AlarmedMarkFor(*guard->GetActor())->GetTransform().Position();
    EXPECT_NEAR(mark.x, guard->GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(mark.z, guard->GetTransform().Position().z, 1e-3f);
    EXPECT_GT(mark.y, 3) << "over the head, at the marker's own height";
  }
  EXPECT_EQ(Out("alarmed"), 2);

  PlaceAt(Player(), kInSight);
  h->Frames(5);
  EXPECT_TRUE(Find<GuardMelee>("a")->isPlayerOnSight);
  EXPECT_EQ(Plays("guard_shout"), 0);
}

// With a route a guard patrols from its first frame, without one it stands.
// The alarm stops the guards' patrols; the dog patrols on until the alert.
TEST_F(GuardPlay, PatrolsStartAtOnceTheAlarmStopsTheGuardsAndTheDogGoesOnUntilTheAlert) {
  const std::string route =
      R"({"template": "Waypoints", "id": "r", "payload": {"points": [{"x": -3, "y": 0, "z": 12}, {"x": 3, "y": 0, "z": 12}],
          "waitDuration": [1, 1], "rotationInDegree": [0, 0]}})";
  const std::string dogRoute =
      R"({"template": "Waypoints", "id": "dog_route", "payload": {"points": [{"x": -3, "y": 0, "z": 8}, {"x": 3, "y": 0, "z": 8}],
          "waitDuration": [1, 1], "rotationInDegree": [0, 0]}})";
  Levels({FloorLevel(route + ",\n" + dogRoute + ",\n" + EnemyAt("GuardMelee", "walker", Vec3(-3, 0, 12), 90, "r") +
                     ",\n" + EnemyAt("GuardMelee", "stander", Vec3(3, 0, 4), 0) + ",\n" +
                     EnemyAt("Dog", "dog", Vec3(-3, 0, 8), 90))});
  Boot();
  PlayerHoldsFire();
  EXPECT_NE(Find<GuardMelee>("walker")->Brain()->CurrentStateAs<States::Patrol>(), nullptr);
  EXPECT_NE(Find<Dog>("dog")->Brain()->CurrentStateAs<States::Patrol>(), nullptr);
  EXPECT_NE(Find<GuardMelee>("stander")->Brain()->CurrentStateAs<States::Idle>(), nullptr);
  h->Seconds(3);
  EXPECT_GT(Find<GuardMelee>("walker")->GetTransform().Position().x, -1) << "it walks its route";
  EXPECT_NE(Find<GuardMelee>("stander")->Brain()->CurrentStateAs<States::Idle>(), nullptr);

  Game()->StartAlert();
  h->Seconds(0.5f);
  EXPECT_NE(Find<GuardMelee>("walker")->Brain()->CurrentStateAs<States::Alert>(), nullptr);
  EXPECT_NE(Find<Dog>("dog")->Brain()->CurrentStateAs<States::Patrol>(), nullptr) << "no alerted pose";
  RunUntil([&] { return Game()->IsOnAlert(); });
  h->Frame();
  for (const char* id : {"walker", "stander", "dog"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(Find<Enemy>(id)->Brain()->CurrentStateAs<States::Chase>(), nullptr);
  }
}

TEST_F(GuardPlay, ARouteIdNamingAnItemOfAnotherKindIsALevelDataError) {
  engine::LogCapture log;
  Levels({FloorLevel(R"({"template": "Item", "id": "box"},)" "\n" +
                     EnemyAt("GuardMelee", "g", Vec3(0, 0, 5), 180, "box"))});
  h->Rt().LoadSceneNow(Ombrel::GameScenes::Startup);
  h->Frames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be built"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names 'box' as its waypoints"));
  EXPECT_EQ(Find<GuardMelee>("g")->Route(), nullptr);
}

// Caught up at 2 units: the guard swings, and at 35 % of the swing a player
// still within 2.2 loses 30 health; one who has stepped back to 2.5 does
// not. Either way it chases again once its 2 s cooldown has run out.
struct StrikeCase {
  float stepBackTo;  // distance once the swing has begun
  float healthAfter;
};
class Strike : public GuardPlay, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Strike, TheMeleeStrikeLandsAtAThirdOfTheSwingWithinReachThenTheCooldown) {
  const StrikeCase c = GetParam();
  {
    PlayerStrikesNobody();
    Levels({FloorLevel(EnemyAt("GuardMelee", "g", Vec3(0, 0, 2), 180))});
    Boot();
    PlayerHoldsFire();
    auto* guard = Find<GuardMelee>("g");
    ASSERT_GE(RunUntil([&] { return guard->Target() != nullptr; }, 3), 0) << "caught up once on alert";
    const uint64_t caught = engine::Time::FrameCount();
    EXPECT_NEAR(guard->attackCooldown, 2, 1.01 / 60) << "counting down from this frame on";
    PlaceAt(Player(), Vec3(0, 0, 2 - c.stepBackTo));
    const int landed = RunUntil([&] { return guard->Target() == nullptr; }, 1);
    EXPECT_NEAR(Seconds(landed), 0.35 * 0.6, 2.5 / 60) << "35 % of the 0.6 s swing";
    EXPECT_FLOAT_EQ(Player()->GetSV(StatValue::Health), c.healthAfter);
    EXPECT_EQ(Plays("melee_swing"), 1);
    EXPECT_EQ(Plays("melee_hit"), c.healthAfter < 100 ? 1 : 0);
    EXPECT_EQ(Out("guard_melee_attack"), c.healthAfter < 100 ? 1 : 0);
    // It keeps facing the player through the cooldown, then goes for him again.
    const int again = RunUntil([&] { return guard->Target() != nullptr || guard->GetActor()->IsRunning(); }, 3);
    const double cooldown = static_cast<double>(engine::Time::FrameCount() - caught) / 60.0;
    EXPECT_GE(again, 0);
    EXPECT_NEAR(cooldown, 2.0, 1.5 / 60);
  }
}
INSTANTIATE_TEST_SUITE_P(HitAndMiss, Strike, ::testing::Values(StrikeCase{2.0f, 70}, StrikeCase{2.5f, 100}),
                         [](const auto& info) { return info.param.healthAfter < 100 ? "At2_0" : "At2_5"; });

// Killed while its swing is under way: no hit, the death effect, the death
// animation, 1 s lying still, 2 s sinking 2 units, then removal; the
// marker goes at once, and with the last enemy dead the alert and the
// music stop.
TEST_F(GuardPlay, AGuardKilledMidStrikeDiesLiesStillSinksAndIsRemoved) {
  PlayerStrikesNobody();
  Levels({FloorLevel(EnemyAt("GuardMelee", "g", Vec3(0, 0, 2), 180))});
  Boot();
  PlayerHoldsFire();
  auto* guard = Find<GuardMelee>("g");
  engine::Ref<GuardMelee> ref(guard);
  Actor* actor = guard->GetActor();
  ASSERT_GE(RunUntil([&] { return guard->Target() != nullptr; }, 3), 0);
  h->Frames(3);
  ASSERT_LT(actor->Animator()->CurrentStateProgress(), 0.35f);
  ASSERT_EQ(Out("alarmed"), 1);
  ASSERT_TRUE(Game()->IsOnAlert());
  actor->DamageSV(StatValue::Health, 150);
  h->Frame();
  EXPECT_TRUE(actor->IsDead());
  EXPECT_EQ(Out("guard_death_1"), 1);
  h->Frame();
  EXPECT_EQ(Out("alarmed"), 0) << "the marker goes with the guard's life";
  h->Seconds(1);
  EXPECT_FLOAT_EQ(Player()->GetSV(StatValue::Health), 100) << "the strike never landed";
  EXPECT_EQ(Plays("melee_hit"), 0);
  EXPECT_FALSE(Game()->IsOnAlert()) << "the last enemy is dead";
  EXPECT_EQ(Mirel::AudioManager::Instance()->CurrentMusic(), nullptr);

  // Still on the floor until the animation (1 s) and a second more are over.
  h->Seconds(0.9f);
  EXPECT_NEAR(guard->GetTransform().Position().y, 0, 0.02f);
  h->Seconds(1.0f);
  EXPECT_NEAR(guard->GetTransform().Position().y, -0.9f, 0.1f) << "sinking a unit a second";
  ASSERT_TRUE(ref);
  const int gone = RunUntil([&] { return !ref; }, 2);
  EXPECT_NEAR(Seconds(gone), 1.1, 0.1);
}

// Caught up at t = 0: the line and "aim"; shots at 0.5, 0.7 and 0.9 s, each
// 10 damage; at 1.1 s the line goes and the rest begins; at 2.1 s it goes
// for the player again and, still within reach, aims at once.
TEST_F(GuardPlay, TheRangedGuardsBurstIsThreeShotsAfterHalfASecondThenASecondsRest) {
  Levels({FloorLevel(EnemyAt("GuardRange", "g", Vec3(0, 0, 5), 180))});
  Boot();
  PlayerHoldsFire();
  auto* guard = Find<GuardRange>("g");
  ASSERT_GE(RunUntil([&] { return guard->isAiming; }, 3), 0);
  const uint64_t t0 = engine::Time::FrameCount();
  EXPECT_EQ(Out("aim_1"), 1);
  EXPECT_EQ(guard->GetActor()->Animator()->PendingStates().empty() ? guard->GetActor()->Animator()->CurrentStateName()
                                                                    : guard->GetActor()->Animator()->PendingStates().back(),
            "aim");
  // While aiming it snaps to face the player wherever he goes.
  PlaceAt(Player(), Vec3(2, 0, 0));
  h->Frames(2);
  const Vec3 to = Player()->GetTransform().Position() - guard->GetTransform().Position();
  EXPECT_LT(engine::math::Angle(guard->GetTransform().Forward(), Vec3(to.x, 0, to.z)), 1.0f);
  const int lineGone = RunUntil([&] { return Out("aim_1") == 0; }, 2);
  EXPECT_NEAR(Seconds(lineGone) + 2 / 60.0, 1.1, 1.5 / 60);
  EXPECT_GT(guard->attackCooldown, 0.9f);
  RunUntil([&] { return guard->isAiming; }, 2);
  EXPECT_NEAR(static_cast<double>(engine::Time::FrameCount() - t0) / 60.0, 2.1, 2.5 / 60) << "rest, then again";
  h->Seconds(0.2f);

  const std::vector<double> shots = PlaySeconds("pistol_shot", t0);
  ASSERT_EQ(shots.size(), 3u);
  const double want[] = {0.5, 0.7, 0.9};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(shots[i], want[i], 1.5 / 60) << i;
  EXPECT_FLOAT_EQ(Player()->GetSV(StatValue::Health), 70) << "three hits of 10";
}

TEST_F(GuardPlay, ARangedGuardKilledDuringItsBurstTakesItsLineAtOnce) {
  Levels({FloorLevel(EnemyAt("GuardRange", "g", Vec3(0, 0, 5), 180))});
  Boot();
  PlayerHoldsFire();
  auto* guard = Find<GuardRange>("g");
  ASSERT_GE(RunUntil([&] { return Plays("pistol_shot") == 1; }, 3), 0);
  ASSERT_EQ(Out("aim_1"), 1);
  guard->GetActor()->DamageSV(StatValue::Health, 100);
  h->Frame();
  EXPECT_TRUE(guard->GetActor()->IsDead());
  EXPECT_EQ(Out("aim_1"), 0);
  h->Seconds(1);
  EXPECT_EQ(Plays("pistol_shot"), 1);
}

// Caught up at 4 units: 0.5 s turning to follow the player, 0.5 s still,
// 1 s leaping 5 units along where it faced when the lock-on ended (though
// the player has stepped aside), 2 s standing; then it chases again.
TEST_F(GuardPlay, TheDogLocksOnWindsUpLeapsFiveUnitsAndStandsExhausted) {
  Levels({FloorLevel(EnemyAt("Dog", "d", Vec3(0, 0, 4), 180))});
  Boot();
  PlayerHoldsFire();
  auto* dog = Find<Dog>("d");
  Actor* actor = dog->GetActor();
  ASSERT_GE(RunUntil([&] { return dog->IsAttack(); }, 3), 0);
  const uint64_t t0 = engine::Time::FrameCount();
  EXPECT_TRUE(dog->IsAttackLockOnTarget() && dog->IsAttackCharge() && dog->IsAttackLeap() && dog->IsAttackExhaust())
      << "all four armed together";
  const auto at = [&] { return static_cast<double>(engine::Time::FrameCount() - t0) / 60.0; };
  const auto facing = [&](const Vec3& p) {
    const Vec3 d = p - actor->GetTransform().Position();
    return engine::math::Angle(actor->GetTransform().Forward(), Vec3(d.x, 0, d.z));
  };

  PlaceAt(Player(), Vec3(1.5f, 0, 0));
  h->Frames(5);
  EXPECT_LT(facing(Player()->GetTransform().Position()), 1.0f) << "the lock-on tracks the player";
  RunUntil([&] { return !dog->IsAttackLockOnTarget(); }, 1);
  EXPECT_NEAR(at(), 0.5, 1.5 / 60);
  const Vec3 aimedAt = Player()->GetTransform().Position();
  const Vec3 start = actor->GetTransform().Position();
  PlaceAt(Player(), Vec3(-2.5f, 0, 0));  // steps aside
  h->Frames(5);
  EXPECT_EQ(actor->Animator()->CurrentStateName(), "idle") << "the wind-up";
  EXPECT_LT(facing(aimedAt), 1.0f) << "no more turning";
  RunUntil([&] { return actor->Animator()->CurrentStateName() == "attack"; }, 1);
  EXPECT_NEAR(at(), 1.0, 1.5 / 60);
  EXPECT_FALSE(dog->IsAttackCharge());
  EXPECT_EQ(Plays("dog_bark"), 1);
  EXPECT_EQ(Plays("dog_leap"), 1);
  RunUntil([&] { return !dog->IsAttackLeap(); }, 2);
  EXPECT_NEAR(at(), 2.0, 2.5 / 60);
  h->Frames(3);  // the last move is carried out by the next physics step
  const Vec3 moved = actor->GetTransform().Position() - start;
  EXPECT_NEAR(glm::length(Vec3(moved.x, 0, moved.z)), 5, 0.15f);
  const Vec3 aimDir = glm::normalize(Vec3(aimedAt.x - start.x, 0, aimedAt.z - start.z));
  EXPECT_LT(engine::math::Angle(Vec3(moved.x, 0, moved.z), aimDir), 2.0f) << "straight ahead";
  EXPECT_TRUE(dog->IsAttackExhaust());
  EXPECT_EQ(actor->Animator()->CurrentStateName(), "idle") << "exhausted: open to a stealth kill";
  EXPECT_FLOAT_EQ(Player()->GetSV(StatValue::Health), 100) << "the leap does no harm of itself";
  RunUntil([&] { return !dog->IsAttack(); }, 3);
  EXPECT_NEAR(at(), 4.0, 2.5 / 60);
  h->Frame();
  EXPECT_TRUE(dog->Brain()->CurrentStateAs<States::Chase>() || dog->IsAttack()) << "after it, again";
}

// Shot to 0 health, a dog dies where it stands and stays.
TEST_F(GuardPlay, ADogShotToNothingDiesAndStays) {
  Levels({FloorLevel(EnemyAt("Dog", "d", Vec3(0, 0, 8), 180))});
  Boot();
  engine::Ref<Dog> dog(Find<Dog>("d"));
  Game()->StartAlert();
  const int frames = RunUntil([&] { return dog->GetActor()->IsDead(); }, 6);
  ASSERT_GE(frames, 0) << "the player shoots it dead";
  h->Seconds(5);
  ASSERT_TRUE(dog);
  EXPECT_NEAR(dog->GetTransform().Position().y, 0, 0.05f);
}

}  // namespace

namespace {

// Two guards at full health coming at the player side by side: standing
// his ground and shooting, he outlasts them.
struct PairCase {
  const char* a;
  const char* b;
};
class TwoGuards : public GuardPlay, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TwoGuards, ThePlayerStandingHisGroundBeatsThem) {
  Levels({FloorLevel(EnemyAt(GetParam().a, "a", Vec3(-1.5f, 0, 7), 180) + ",\n" +
                     EnemyAt(GetParam().b, "b", Vec3(1.5f, 0, 7), 180))});
  Boot();
  Game()->StartAlert();
  Actor* a = Find<Enemy>("a")->GetActor();
  Actor* b = Find<Enemy>("b")->GetActor();
  RunUntil([&] { return (a->IsDead() && b->IsDead()) || Player()->IsDead(); }, 20);
  EXPECT_TRUE(a->IsDead() && b->IsDead());
  EXPECT_FALSE(Player()->IsDead());
}
INSTANTIATE_TEST_SUITE_P(Pairs, TwoGuards,
                         ::testing::Values(PairCase{"GuardMelee", "GuardMelee"}, PairCase{"GuardMelee", "GuardRange"},
                                           PairCase{"GuardRange", "GuardRange"}),
                         [](const auto& info) { return std::string(info.param.a) + "And" + info.param.b; });

}  // namespace
