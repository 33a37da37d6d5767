/*
 * Checks that the character rigs and their animation states fit together: every clip must move
 * parts that the built rig has, and only the cyclic states may loop. One shared helper does this
 * for the humanoid with either weapon and for the dog. A last test plays the death clip on a real
 * rig and measures where the head ends up.
 */
#include <gtest/gtest.h>

#include <string>

#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "support/Harness.h"

using engine::Object;
using Ombrel::CharacterRigs;
using testing_support::Harness;

namespace {

// Every clip of a rig poses only parts that the rig has, and loops exactly
// when its state is a cycle.
void CheckStates(Object& root, const std::vector<Ombrel::Actors::SimpleAnimator::StateInfo>& states,
                 const std::vector<std::string>& expected) {
  auto* animator = root.GetComponent<engine::Animator>();
  // A failed ASSERT leaves only this helper; the calling test goes on with its next rig.
  ASSERT_NE(animator, nullptr);
  std::vector<std::string> names;
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    names.push_back(s.name);
    ASSERT_NE(s.clip, nullptr);
    const bool cycle = s.name == "idle" || s.name == "walk" || s.name == "run" || s.name == "aim";
    EXPECT_EQ(s.clip->IsLooping(), cycle);
    EXPECT_GT(s.clip->Length(), 0.1f);
    EXPECT_FALSE(s.clip->Tracks().empty());
    // A negative index means that the rig has no part of that name.
    for (const auto& t : s.clip->Tracks()) EXPECT_GE(animator->PartIndex(t.part), 0) << t.part;
  }
  // Order counts as well as content, since an animator starts in the first state of its list.
  EXPECT_EQ(names, expected);
}

TEST(CharacterRigsTest, EveryClipPosesPartsOfItsRig) {
  Harness h;
  for (auto weapon : {CharacterRigs::Weapon::Pistol, CharacterRigs::Weapon::Baton}) {
    Object* guard = Object::Create("guard");
    CharacterRigs::BuildHumanoid(*guard, weapon, {});
    CheckStates(*guard, CharacterRigs::HumanoidStates(weapon), {"idle", "walk", "run", "aim", "attack", "dead"});
  }
  Object* dog = Object::Create("dog");
  CharacterRigs::BuildDog(*dog, {0.6f, 0.45f, 0.3f, 1}, {0.3f, 0.2f, 0.1f, 1});
  CheckStates(*dog, CharacterRigs::DogStates(), {"idle", "walk", "run", "attack", "dead"});
  // The dog has no aim state, and asking for a missing clip gives null.
  EXPECT_EQ(CharacterRigs::DogClip("aim"), nullptr);
}

TEST(CharacterRigsTest, ADeadHumanoidEndsLyingOnTheFloor) {
  Harness h(0.05f);
  Object* o = Object::Create("guard");
  // Kept inactive until the states are filled in, because the animator sets itself up from them on
  // activation.
  o->SetActive(false);
  CharacterRigs::BuildHumanoid(*o, CharacterRigs::Weapon::Pistol, {});
  auto* a = o->AddComponent<Ombrel::Actors::SimpleAnimator>();
  a->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Pistol);
  o->SetActive(true);
  engine::Transform* head = o->GetComponent<engine::Animator>()->PartTransform("Head");
  ASSERT_NE(head, nullptr);
  h.Frame();
  // The standing height, measured first so that the low value at the end proves a fall.
  EXPECT_GT(head->Position().y, 1.4f);
  // Forced, so the switch happens at once instead of fading over.
  a->Play("dead", true);
  // Long enough for the clip to run out, as the next check confirms; it does not loop, so the last
  // pose holds.
  h.Seconds(1.2f);
  EXPECT_TRUE(a->IsCurrentStateFinished());
  EXPECT_LT(head->Position().y, 0.4f);
}

}  // namespace
