/*
 * Follows a chest and its coins frame by frame, from the payload to the last coin's return to the
 * pool. Completing the chest's interaction starts a timed burst of coins, which later fly to the
 * player and go back to the spawner. Some tests stand the player at the chest, while others fire
 * the completion directly so that timing starts at a known moment. The coin tests skip the chest
 * and take coins straight from the spawner.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ObjectiveFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "items/Chest.h"
#include "items/Coin.h"
#include "items/Interactable.h"

namespace items_test {
namespace {

using engine::Vec3;
using Ombrel::Coin;
using Ombrel::Items::Chest;

// The duration is written by std::to_string, so 1 becomes 1.000000, which is still a valid JSON
// number.
std::string Payload(int coins, float duration = 1) {
  return R"({"interactableData": {"interactCount": 1, "interactDuration": )" + std::to_string(duration) +
         R"(}, "coinsSpawned": )" + std::to_string(coins) + R"(, "coinsGained": 100})";
}

class ChestTest : public ObjectiveFixture {
 protected:
  // Lists the coins out of the pool at this moment, so a coin that has reached the player is no
  // longer in it.
  std::vector<engine::Object*> Coins() { return Out("loot_coin"); }
  // Opens it the way the interaction does when it completes.
  static void Open(Chest& chest) { chest.GetInteractable()->OnComplete().Invoke(); }
};

TEST_F(ChestTest, ThePayloadSetsUpTheInteractionAndIsWrittenBackInItsKeyOrder) {
  Chest* plain = SpawnAs<Chest>("Chest", "", Vec3(-4, 0, 0));
  EXPECT_EQ(plain->data.coinsSpawned, 12) << "an empty payload leaves the template's settings";
  EXPECT_EQ(plain->GetInteractable()->data.interactCount, 1);
  EXPECT_FLOAT_EQ(plain->GetInteractable()->data.interactDuration, 2.5f);

  const std::string text =
      R"({"interactableData":{"interactCount":3,"interactDuration":0.5},"coinsSpawned":7,"coinsGained":40})";
  Chest* chest = SpawnAs<Chest>("Chest", text, Vec3(4, 0, 0));
  EXPECT_EQ(chest->GetInteractable()->data.interactCount, 3);
  EXPECT_FLOAT_EQ(chest->GetInteractable()->data.interactDuration, 0.5f);
  const std::string written = chest->Serialize();
  // Comparing parsed objects ignores the order of keys, so the text positions below check the
  // order separately.
  EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(text));
  EXPECT_LT(written.find("interactableData"), written.find("coinsSpawned"));
  EXPECT_LT(written.find("coinsSpawned"), written.find("coinsGained"));
  EXPECT_LT(written.find("interactCount"), written.find("interactDuration"));
}

TEST_F(ChestTest, StandingAtItOpensItOnce) {
  Chest* chest = SpawnAs<Chest>("Chest", Payload(3, 1), Vec3(0));
  h.Frame();
  // Closed: the money sign spins from a yaw of 90 and bobs.
  engine::Transform& sign = chest->dollarIcon->GetTransform();
  EXPECT_NEAR(engine::math::EulerAngles(sign.Rotation()).y, 90, 6);
  const float z0 = sign.LocalPosition().z;
  h.Seconds(0.5f);
  // Half a second takes the yaw from 90 to 180, a rate of 180 degrees a second. The absolute value
  // is needed because 180 and -180 are the same direction.
  EXPECT_NEAR(std::abs(engine::math::EulerAngles(sign.Rotation()).y), 180, 8);
  EXPECT_GT(sign.LocalPosition().z, z0 + 0.1f);
  EXPECT_TRUE(chest->twinkleEffect->ActiveSelf());

  Teleport(Vec3(0, 0, -0.85f));
  // The payload asks for 1 second of interaction; the extra 0.2 leaves room for it to begin and
  // finish.
  h.Seconds(1.2f);
  EXPECT_TRUE(chest->IsOpened());
  EXPECT_FALSE(chest->twinkleEffect->ActiveSelf());
  EXPECT_FALSE(chest->dollarIcon->ActiveSelf());
  EXPECT_LT(engine::math::Angle(chest->door->GetTransform().LocalRotation(), engine::math::Euler(0, 0, 100)), 0.1f);
  EXPECT_EQ(Plays("chest_reward"), 1);
  ASSERT_EQ(Out("loot_puff").size(), 1u);
  EXPECT_NEAR(glm::length(Out("loot_puff")[0]->GetTransform().Position() - chest->GetTransform().Position()), 0, 1e-4f);
  Open(*chest);  // a second completion changes nothing
  // Long enough for three coins 0.1 seconds apart, yet too short for them to fly off, so a second
  // burst would show in the count.
  h.Frames(20);
  EXPECT_EQ(Plays("chest_reward"), 1);
  EXPECT_EQ(Coins().size(), 3u);
}

TEST_F(ChestTest, TenCoinsComeOutOneATenthApartAndFlyToThePlayerAfterAPause) {
  Chest* chest = SpawnAs<Chest>("Chest", Payload(10), Vec3(0));
  h.Frame();
  Open(*chest);
  std::vector<float> placed;
  std::vector<Vec3> launch;
  float flying = -1;
  // Samples before each frame until the first coin flies. The limit of 200 frames ends the loop if
  // none ever does.
  for (int i = 0; i < 200 && flying < 0; ++i) {
    const std::vector<engine::Object*> coins = Coins();
    if (coins.size() > placed.size() || (placed.empty() && !coins.empty())) {
      // The newest coin, seen in the frame it was launched.
      engine::Object* coin = chest->goCoins[placed.size()].Get();
      ASSERT_NE(coin, nullptr);
      placed.push_back(Now());
      // Read in the launch frame, before the coin's own gravity has slowed it.
      launch.push_back(coin->GetComponent<engine::RigidBody>()->Velocity());
      EXPECT_NEAR(coin->GetTransform().Position().y, Chest::kCoinHeight, 1e-4f);
    }
    for (engine::Object* c : coins)
      if (c->GetComponent<Coin>()->IsFlying() && flying < 0) flying = Now();
    h.Frame();
  }
  ASSERT_EQ(placed.size(), 10u);
  // Each wait ends in the first frame at or after its time.
  constexpr float kEps = 1e-4f;
  // A wait may overshoot by up to one frame, hence the extra kStep in the upper limit. kEps only
  // absorbs float rounding.
  for (size_t i = 1; i < placed.size(); ++i) {
    EXPECT_GE(placed[i] - placed[i - 1], 0.1f - kEps) << i;
    EXPECT_LE(placed[i] - placed[i - 1], 0.1f + kStep + kEps) << i;
  }
  // Ten coins have nine gaps, so the burst lasts at least 9 * 0.1 = 0.9 seconds.
  EXPECT_GE(placed.back() - placed.front(), 0.9f - kEps);
  EXPECT_GE(flying - placed.back(), 1.6f - kEps);
  EXPECT_LE(flying - placed.back(), 1.6f + 2 * kStep + kEps);
  // Straight up at 25, 0.75 to 2 either way on x and z.
  for (const Vec3& v : launch) {
    EXPECT_FLOAT_EQ(v.y, 25);
    EXPECT_GE(std::abs(v.x), 0.75f);
    EXPECT_LE(std::abs(v.x), 2.0f);
    EXPECT_GE(std::abs(v.z), 0.75f);
    EXPECT_LE(std::abs(v.z), 2.0f);
  }
  // Both signs turn up over the burst.
  EXPECT_TRUE(std::any_of(launch.begin(), launch.end(), [](const Vec3& v) { return v.x < 0; }));
  EXPECT_TRUE(std::any_of(launch.begin(), launch.end(), [](const Vec3& v) { return v.x > 0; }));

  // Every coin reaches the player and goes back to the pool.
  for (int i = 0; i < 100 && !Coins().empty(); ++i) h.Frame();
  EXPECT_TRUE(Coins().empty());
}

TEST_F(ChestTest, AChestWithoutCoinsStillOpensWithItsSoundAndPuff) {
  Chest* chest = SpawnAs<Chest>("Chest", Payload(0), Vec3(0));
  h.Frame();
  Open(*chest);
  h.Frame();
  EXPECT_TRUE(chest->IsOpened());
  EXPECT_EQ(Plays("chest_reward"), 1);
  EXPECT_EQ(Out("loot_puff").size(), 1u);
  // Longer than the 1.6 seconds before coins fly, so a late coin would have shown up as well.
  h.Seconds(2);
  EXPECT_TRUE(Coins().empty());
  EXPECT_TRUE(chest->goCoins.empty());
}

TEST_F(ChestTest, ADestroyedChestGivesBackTheCoinsStillOut) {
  Chest* chest = SpawnAs<Chest>("Chest", Payload(5), Vec3(0));
  h.Frame();
  Open(*chest);
  // Five coins need four gaps, 0.4 seconds plus a little overshoot, and none flies before 1.6
  // seconds more, so all five are out now.
  h.Seconds(0.6f);
  ASSERT_EQ(Coins().size(), 5u);
  // No frame runs between this and the check, so the chest has to hand the coins back during its
  // own destruction.
  engine::DestroyImmediate(&chest->GameObject());
  EXPECT_TRUE(Coins().empty());
}

class CoinTest : public ObjectiveFixture {
 protected:
  // Takes the coin through the spawner, so that IsOut can later tell when it has gone back.
  Coin* Take(const Vec3& at) {
    engine::Object* o = spawner->Spawn("loot_coin");
    o->GetTransform().SetPosition(at);
    return o->GetComponent<Coin>();
  }
};

TEST_F(CoinTest, AFreeCoinFallsUnderItsOwnGravityAndSpins) {
  Coin* coin = Take(Vec3(3, 5, 0));
  h.Frame();
  engine::RigidBody* rb = coin->rigidbodySelf.Get();
  ASSERT_NE(rb, nullptr);
  // The engine's gravity is off because the coin applies its own; with both on it would fall too
  // fast.
  EXPECT_FALSE(rb->UseGravity());
  const float v0 = rb->Velocity().y;
  const float yaw0 = engine::math::EulerAngles(rb->Rotation()).y;
  h.Frame();
  EXPECT_NEAR(rb->Velocity().y - v0, -39.24f * kStep, 0.01f) << "4 x 9.81, whatever its mass";
  float turned = engine::math::EulerAngles(rb->Rotation()).y - yaw0;
  // Yaw wraps at 180: a turn from 170 to -173.3 gives -343.3, and adding 360 makes it the true
  // 16.7.
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 1000 * kStep, 0.5f);
}

TEST_F(CoinTest, AFlyingCoinIsAKinematicTriggerAndComesBackSolidFromThePool) {
  const Vec3 target = player->GetTransform().Position() + Vec3(0, 1, 0);
  struct Case {
    const char* what;
    Vec3 start;
    int stepsToArrive;  // at most
  };
  // The first start is about 0.78 units from the target, already within 1. From 8 units at 0.8 a
  // step, ten steps cover the whole way.
  const Case cases[] = {
      {"within 1 unit: back at the next step", target + Vec3(0.6f, 0.5f, 0), 1},
      {"8 units off: 0.8 a step", target + Vec3(8, 0, 0), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Coin* coin = Take(c.start);
    h.Frame();
    coin->GoToPlayer(Ombrel::Actors::Player::Instance());
    EXPECT_TRUE(coin->colliderSelf->IsTrigger());
    EXPECT_TRUE(coin->rigidbodySelf->IsKinematic());
    int steps = 0;
    // The cap of 20 makes a coin that never arrives fail the check below instead of hanging the
    // test.
    while (spawner->IsOut(&coin->GameObject()) && steps < 20) {
      h.Frame();
      ++steps;
    }
    EXPECT_LE(steps, c.stepsToArrive);
    EXPECT_FALSE(coin->GameObject().ActiveSelf());
    EXPECT_FALSE(coin->IsFlying());
    // The pool may hand this same object out again, so the trigger and kinematic settings of the
    // flight must be undone by now.
    EXPECT_FALSE(coin->colliderSelf->IsTrigger());
    EXPECT_FALSE(coin->rigidbodySelf->IsKinematic());
  }
}

}  // namespace
}  // namespace items_test
