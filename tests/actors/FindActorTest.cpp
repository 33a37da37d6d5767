/*
 * Pins down how a search around one actor picks others, in three layers: the raw list of actors
 * within reach, the sight check against a single actor, and the choice of a combat target that
 * draws on both distance and sight. Each scene test builds its own world, runs a frame, then kills
 * the actor meant to be dead and asks at once, so the answers have to reflect life as it is at the
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ActorScene.h"
#include "engine/physics/LayerMask.h"
#include "support/Harness.h"

using actor_scene::Character;
using actor_scene::Wall;
using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Actors::FindActor;

namespace {

// The component pointer is dereferenced unchecked, so pass only actors that carry one.
FindActor& Finder(Actor* a) { return *a->GetComponent<FindActor>(); }

TEST(FindActorMask, IsTheActorLayer) {
  EXPECT_EQ(FindActor::ActorLayerMask(), engine::LayerMask::GetMask({"Actor"}));
  // The layer constant is an index, the mask a bit: both ways of writing it must give the same
  // value.
  EXPECT_EQ(FindActor::ActorLayerMask(), 1 << engine::Layers::Actor);
}

TEST(FindActorExecute, ListsOnlyOtherLiveActiveActorsWithinReach) {
  testing_support::Harness h;
  Actor* self = Character(h.Rt(), Vec3(0));
  Actor* near = Character(h.Rt(), Vec3(2, 0, 0));
  Actor* behind = Character(h.Rt(), Vec3(0, 0, -3));
  Actor* passive = Character(h.Rt(), Vec3(-2, 0, 0), 0, actor_scene::Passive());
  Actor* dead = Character(h.Rt(), Vec3(0, 0, 2));
  Character(h.Rt(), Vec3(9, 0, 0));  // out of reach
  // An actor whose only collider sits on a child object is not found.
  actor_scene::CharacterOptions onChild;
  onChild.extras = [](engine::Object& root) {
    // With the root's own collider off, the one on the child is all that a search could hit.
    root.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    engine::Object* c = engine::Object::Create("Body", &root);
    c->SetLayer(engine::Layers::Actor);
    c->AddComponent<engine::CapsuleCollider>();
  };
  Character(h.Rt(), Vec3(0, 0, 4), 0, onChild);
  Wall(Vec3(1, 1, 1), Vec3(1));  // level geometry is not an actor
  h.Frame();
  dead->Kill();

  std::vector<Actor*> found;
  found.reserve(FindActor::kMaxColliders);
  found.push_back(self);  // the list is cleared first
  Finder(self).Execute(5, found);
  // The order of the result is not part of the contract, so both lists are sorted by address
  // before they are compared.
  std::sort(found.begin(), found.end());
  std::vector<Actor*> want{near, behind};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(found, want);
  EXPECT_TRUE(std::find(found.begin(), found.end(), passive) == found.end());
}

TEST(FindActorIsInSight, SeesActorsThroughWallsButNotLowOrDeadOnes) {
  testing_support::Harness h;
  Actor* self = Character(h.Rt(), Vec3(0));
  Actor* behindWall = Character(h.Rt(), Vec3(0, 0, 6));
  Wall(Vec3(0, 1, 3), Vec3(4, 2, 0.5f));
  Actor* low = Character(h.Rt(), Vec3(3, 0, 0), 0, actor_scene::Low());  // under the eye line
  Actor* aside = Character(h.Rt(), Vec3(-4, 0, 0));
  Actor* dead = Character(h.Rt(), Vec3(0, 0, -4));
  h.Frame();
  dead->Kill();

  EXPECT_TRUE(Finder(self).IsInSight(*behindWall, 0));
  EXPECT_TRUE(Finder(self).IsInSight(*aside, 0));
  // The other body stands 3 units away with nothing between, so height alone decides here.
  EXPECT_FALSE(Finder(self).IsInSight(*low, 0));
  EXPECT_FALSE(Finder(self).IsInSight(*dead, 0));
  EXPECT_FALSE(Finder(self).IsInSight(*self, 0));  // no direction to look in
  // A wide cast clips the low body's top from above.
  EXPECT_TRUE(Finder(self).IsInSight(*low, 0.5f));
}

TEST(FindActorCombatTarget, InSightBeatsNearerAndNearerBreaksEqualFooting) {
  testing_support::Harness h;
  Actor* self = Character(h.Rt(), Vec3(0));
  EXPECT_EQ(Finder(self).FindCombatTarget(50, 0), nullptr);  // nobody near

  Actor* farSeen = Character(h.Rt(), Vec3(10, 0, 0));                                  // 100 - 10
  Actor* nearHidden = Character(h.Rt(), Vec3(0, 0, 3), 0, actor_scene::Low());    // -3
  Actor* fartherHidden = Character(h.Rt(), Vec3(0, 0, -5), 0, actor_scene::Low());  // -5
  Character(h.Rt(), Vec3(1, 0, 1), 0, actor_scene::Passive());
  Actor* dead = Character(h.Rt(), Vec3(-2, 0, 0));
  h.Frame();
  dead->Kill();
  // 90 beats -3 and -5. The passive actor at about 1.4 units and the dead one at 2 are nearer
  // still, yet neither competes.
  EXPECT_EQ(Finder(self).FindCombatTarget(50, 0), farSeen);

  farSeen->Kill();
  // With nobody in sight only distance is left, and -3 beats -5.
  EXPECT_EQ(Finder(self).FindCombatTarget(50, 0), nearHidden);
  // Out of the radius does not count.
  EXPECT_EQ(Finder(self).FindCombatTarget(2, 0), nullptr);
  // Among two in sight, the nearer.
  Actor* seenAt6 = Character(h.Rt(), Vec3(-6, 0, 0));
  Actor* seenAt4 = Character(h.Rt(), Vec3(0, 0, 4.5f));
  (void)seenAt6, (void)fartherHidden;
  h.Frame();
  // 100 - 4.5 = 95.5 beats 100 - 6 = 94; the low actor at 3 units is nearer than both but still
  // scores -3.
  EXPECT_EQ(Finder(self).FindCombatTarget(50, 0), seenAt4);
}

}  // namespace
