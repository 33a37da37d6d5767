/*
 * Checks the timed interaction zone, seen through a chest, and the door that locks and opens. A
 * zone shows a pooled countdown marker while the player stands in it, counts finished periods, and
 * fires one completion event; leaving or vanishing ends the attempt. The door keeps its collider,
 * navigation obstacle and visuals in step with one locked state. Listeners raise counters in the
 * fixtures, and since triggers are handled as frames run, a teleport needs a frame or more before
 * its effect can be checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ObjectiveFixture.h"
#include "content/textures/GameTextures.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "items/Chest.h"
#include "items/CountdownTimer.h"
#include "items/Door.h"
#include "items/Interactable.h"
#include "support/TestEnemy.h"

namespace items_test {
namespace {

using engine::Vec3;
using Ombrel::Items::Chest;
using Ombrel::Items::CountdownTimer;
using Ombrel::Items::Door;
using Ombrel::Items::Interactable;

// A chest at the origin without coins, so only its interaction is seen.
std::string ChestPayload(int count, float duration) {
  return R"({"interactableData": {"interactCount": )" + std::to_string(count) + R"(, "interactDuration": )" +
         std::to_string(duration) + R"(}, "coinsSpawned": 0, "coinsGained": 100})";
}
// The first spot is relative to a chest, so tests that place one elsewhere add its position. The
// second is used to take the player out of the zone.
const Vec3 kInChestZone(0, 0, -0.85f), kAway(0, 0, -6);

class InteractableTest : public ObjectiveFixture {
 protected:
  Interactable* zone = nullptr;
  int completes = 0, failures = 0;

  // Each call points `zone` at the new chest, but earlier chests keep their listeners and raise
  // the same counters, so a test with several rounds resets the ones it compares.
  void Make(int count, float duration, const Vec3& at = Vec3(0)) {
    zone = SpawnAs<Chest>("Chest", ChestPayload(count, duration), at)->GetInteractable();
    ASSERT_NE(zone, nullptr);
    zone->OnComplete().AddListener([this] { ++completes; });
    zone->OnFailed().AddListener([this] { ++failures; });
    h.Frame();
  }
  CountdownTimer* Marker() const { return zone->countdownTimer.Get(); }
  // Returns -1 without a marker, which no real fill can be mistaken for.
  float Fill() const { return Marker() ? Marker()->imageTimer->FillAmount() : -1; }
  // Steps until the marker shows; the time it appeared.
  float Enter() {
    Teleport(kInChestZone);
    for (int i = 0; i < 5 && !Marker(); ++i) h.Frame();
    EXPECT_NE(Marker(), nullptr) << "the player is in";
    return Now();
  }
  void Leave() {
    Teleport(kAway);
    // Gives the trigger time to report the exit before the caller looks.
    h.Frames(2);
  }
};

TEST_F(InteractableTest, TwoPeriodsFillTheGaugeTwiceAndCompleteOnceAtTheEndOfTheSecond) {
  Make(2, 1.5f);
  const float entered = Enter();
  EXPECT_EQ(Out("countdown_timer").size(), 1u);
  float previous = Fill(), highest = 0, completedAt = -1;
  int refills = 0;
  // Two periods of 1.5 seconds should end at 3; the limit of 4 stops a zone that never completes.
  while (Now() - entered < 4 && completedAt < 0) {
    h.Frame();
    // Must come before the marker is read, because completing removes it and the checks below go
    // through its pointer.
    if (completes) {
      completedAt = Now();
      break;
    }
    const float fill = Fill();
    // The marker follows the chest, above it and a little towards the camera.
    EXPECT_NEAR(glm::length(Marker()->GetTransform().Position() - CountdownTimer::kDefaultOffset), 0, 1e-4f);
    // The fill rises within a period, so a drop marks the start of the next one. Two periods give
    // one drop.
    if (fill < previous) ++refills;
    highest = std::max(highest, fill);
    previous = fill;
  }
  EXPECT_EQ(refills, 1) << "one gauge per period";
  // Shows that the gauge runs close to full before it drops, and is not cut short.
  EXPECT_GE(highest, 0.98f);
  EXPECT_NEAR(completedAt - entered, 3.0f, 2.5f * kStep);
  EXPECT_EQ(zone->interactCounter, 2);
  EXPECT_TRUE(zone->IsComplete());
  EXPECT_EQ(Marker(), nullptr);
  EXPECT_TRUE(Out("countdown_timer").empty()) << "the marker went back to the pool";
  h.Frames(100);  // standing on
  // Walking out and in again tries a second entry as well as standing on, and neither may fire the
  // event again.
  Leave();
  Teleport(kInChestZone);
  h.Frames(100);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(Out("countdown_timer").empty()) << "a complete zone shows nothing";
}

TEST_F(InteractableTest, LeavingRestartsTheCurrentPeriodAndKeepsTheDoneOnes) {
  Make(2, 1.5f);
  Enter();
  // 2.5 seconds in all: the first 1.5 finish one period, and 1.0 is left on the timer of the
  // second.
  h.Seconds(1.5f + 1.0f);  // the first period and a second of the next
  EXPECT_EQ(zone->interactCounter, 1);
  EXPECT_NEAR(zone->interactTimer, 1.0f, 2 * kStep);
  Leave();
  EXPECT_EQ(zone->interactCounter, 1);
  EXPECT_EQ(zone->interactTimer, 0);
  EXPECT_FALSE(zone->actorPlayer);
  EXPECT_TRUE(Out("countdown_timer").empty());
  const float back = Enter();
  // At most two frames' worth of the 1.5 second period; had the old progress been kept, the gauge
  // would show about 0.67.
  EXPECT_LE(Fill(), 2 * kStep / 1.5f) << "from 0 again";
  while (!completes && Now() - back < 3) h.Frame();
  EXPECT_EQ(completes, 1);
  // Had the 1.0 second been kept, completion would come after 0.5; had the finished period been
  // lost too, it would take 3.
  EXPECT_NEAR(Now() - back, 1.5f, 2.5f * kStep) << "a whole second period after coming back";
}

TEST_F(InteractableTest, EntriesThatDoNotCount) {
  // One chest per case, side by side.
  struct Case {
    const char* what;
    int count;
    std::function<void(const Vec3& zoneSpot)> enter;
    size_t markers;
  };
  // A count of 0 makes the zone complete without ever firing its event, so there is neither a
  // marker nor a completion. In the last case the trigger callback is called by hand for a player
  // already inside, which must not bring out a second marker.
  const Case cases[] = {
      {"no periods: complete from the start", 0,
       [this](const Vec3& spot) { Teleport(spot); }, 0},
      {"another actor", 1,
       [this](const Vec3& spot) { testing_support::MakeTestEnemy(h.Rt(), spot); }, 0},
      {"the player again while inside", 1,
       [this](const Vec3& spot) {
         Teleport(spot);
         h.Frames(2);
         zone->OnTriggerEnter(*player->GetComponent<engine::CapsuleCollider>());
       },
       1},
  };
  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is shared with the chests of earlier rounds.
    completes = 0;
    Make(c.count, 1.0f, Vec3(x, 0, 0));
    c.enter(Vec3(x, 0, 0) + kInChestZone);
    h.Frames(10);
    EXPECT_EQ(Out("countdown_timer").size(), c.markers);
    h.Seconds(1.5f);
    // The marker count doubles as the expected completions: where a marker showed, the 1 second
    // period has run out by now.
    EXPECT_EQ(completes, static_cast<int>(c.markers)) << "only a counted player completes it";
    EXPECT_EQ(zone->IsComplete(), c.count == 0 || c.markers == 1);
    Leave();
    x += 6;
  }
}

TEST_F(InteractableTest, APlayerThatGoesWhileInsideLeavesNoMarkerAndNoProgress) {
  struct Case {
    const char* what;
    bool wholeObject;  // the body leaves the trigger; else only the actor goes
    int failures;
  };
  // With the whole object gone its body leaves the trigger, which counts as walking out and is no
  // failure. With just the actor gone the body stays inside, and the zone has to notice the loss
  // itself and report one failure.
  const Case cases[] = {{"the player's object destroyed", true, 0}, {"his actor destroyed", false, 1}};
  float x = -5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failures = 0;
    // The round before destroyed the player, so a new one is spawned away from the chests.
    if (!player) player = Spawn("Player", "", kAway)->GetComponent<Ombrel::Items::Actor>();
    h.Frame();
    Make(1, 2, Vec3(x, 0, 0));
    Teleport(Vec3(x, 0, 0) + kInChestZone);
    h.Seconds(0.5f);
    ASSERT_NE(Marker(), nullptr);
    if (c.wholeObject)
      engine::DestroyImmediate(&player->GameObject());
    else
      h.Rt().DestroyImmediate(player);
    // Cleared so that the check at the top of the next round spawns a replacement instead of using
    // the destroyed actor.
    player = nullptr;
    // Longer than the 2 second period, so a zone still counting would have completed.
    h.Seconds(3);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(zone->interactTimer, 0);
    EXPECT_TRUE(Out("countdown_timer").empty());
    x += 5;
  }
}

// --- the door ---

class DoorTest : public ObjectiveFixture {
 protected:
  Door* door = nullptr;
  int enters = 0;
  const Vec3 kAt{0, 0, 3};

  void MakeDoor() {
    // The listener and one frame follow the spawn, so the door has started before a test touches
    // it.
    door = SpawnAs<Door>("Door", "", kAt);
    ASSERT_NE(door, nullptr);
    door->OnEnter().AddListener([this] { ++enters; });
    h.Frame();
  }
  // Collider, obstacle and bars follow the locked state and the ray is its opposite. Checking them
  // together catches a door that looks open but still blocks, or the reverse.
  void ExpectLooks(bool locked) {
    EXPECT_EQ(door->IsLocked(), locked);
    EXPECT_EQ(door->colliderDoor->Enabled(), locked) << "the blocker";
    EXPECT_EQ(door->navObstacle->IsBlocking(), locked);
    EXPECT_EQ(door->bars->ActiveSelf(), locked);
    EXPECT_EQ(door->gateRayParticle->ActiveSelf(), !locked);
    EXPECT_EQ(door->container->GetSprite(), Ombrel::GameTextures::DoorSign(locked));
  }
};

TEST_F(DoorTest, OpenAtSpawnThenEachChangeHappensOnceWithOneSoundAndOneShake) {
  MakeDoor();
  ExpectLooks(false);
  door->Lock();
  door->Lock();
  ExpectLooks(true);
  h.Frame();
  // Neither being open at spawn nor locking counts as an unlock, so no sound has played so far.
  EXPECT_EQ(Plays("door_unlock"), 0);
  door->Unlock();
  // Read without a frame in between: the shake starts inside the call.
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 6);
  h.Seconds(0.3f);
  EXPECT_EQ(noise->amplitudeGain, 0) << "a 0.2 s shake";
  // The door is already open, so this must not play the sound or shake the camera again.
  door->Unlock();
  h.Frame();
  ExpectLooks(false);
  EXPECT_EQ(Plays("door_unlock"), 1);
  EXPECT_EQ(noise->amplitudeGain, 0) << "no second shake";
}

TEST_F(DoorTest, OnlyThePlayerWalkingIntoTheOpenDoorEntersIt) {
  MakeDoor();
  door->Lock();
  h.Frame();
  Teleport(kAt);  // right inside, even through the blocker
  h.Frames(5);
  EXPECT_EQ(enters, 0) << "locked";
  // Moves the player out before unlocking, so that the entry counted at the end is a fresh one.
  Teleport(Vec3(0, 0, -2));
  h.Frames(5);
  door->Unlock();
  testing_support::MakeTestEnemy(h.Rt(), kAt);
  h.Frames(5);
  EXPECT_EQ(enters, 0) << "not the player";
  // The enemy is still in the doorway, so the player arrives a little to the side of its centre.
  Teleport(kAt + Vec3(0.3f, 0, 0));
  h.Frames(5);
  EXPECT_EQ(enters, 1);
}

TEST_F(DoorTest, TheDoorwayClosesAndOpensToTheNavigationWithoutARebuild) {
  // A wall across the floor with a doorway 2 wide at the door.
  Spawn("WallHorizontal", R"({"size": 9})", Vec3(-5.5f, 0, 3));
  // Centred 5.5 from the middle and 9 long, each wall ends 1 unit from it: 5.5 - 4.5 = 1.
  Spawn("WallHorizontal", R"({"size": 9})", Vec3(5.5f, 0, 3));
  MakeDoor();
  // Locked before the mesh is built, so the build itself must not leave a permanent hole in the
  // doorway; otherwise unlocking could not open the way.
  door->Lock();
  auto* surface = h.Rt().CreateObject("Surface")->AddComponent<engine::NavSurface>();
  h.Frame();
  ASSERT_TRUE(surface->BuildNavMesh());
  engine::NavWorld& nav = h.Rt().GetSystem<engine::NavWorld>();
  const int build = nav.BuildId();
  const Vec3 south(0, 0, -3), north(0, 0, 8);
  float length = 0;
  EXPECT_FALSE(nav.PathLength(south, north, length)) << "locked";
  door->Unlock();
  ASSERT_TRUE(nav.PathLength(south, north, length));
  // From z = -3 to z = 8 is 11 in a straight line, so the path leads through the doorway and not
  // around the walls.
  EXPECT_NEAR(length, 11, 0.5f);
  door->Lock();
  EXPECT_FALSE(nav.PathLength(south, north, length)) << "locked again";
  // An unchanged id shows that the obstacle alone closed and opened the way.
  EXPECT_EQ(nav.BuildId(), build);
}

}  // namespace
}  // namespace items_test
