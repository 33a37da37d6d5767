#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/SimpleAnimator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationMixer.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "support/Harness.h"

using engine::AnimationClip;
using engine::Object;
using Ombrel::Actors::SimpleAnimator;
using testing_support::Harness;

namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>(name, length, loop);
  c->AddRotationKey("Arm", 0, engine::Vec3(0, 0, 0));
  c->AddRotationKey("Arm", length, engine::Vec3(0, 0, 0));
  return c;
}

// Frames of 0.05 s. States: idle and walk loop (1 s, priority 0), attack does
// not loop (0.5 s, priority 2), dead does not loop (1 s, priority 9).
class SimpleAnimatorTest : public ::testing::Test {
 protected:
  SimpleAnimator* Make(float mix) {
    Object* o = Object::Create("guard");
    Object::Create("Arm", o);
    o->SetActive(false);
    auto* a = o->AddComponent<SimpleAnimator>();
    a->states = {{"idle", Clip("idle", 1, true), 0},
                 {"walk", Clip("walk", 1, true), 0},
                 {"attack", Clip("attack", 0.5f, false), 2},
                 {"dead", Clip("dead", 1, false), 9}};
    a->mixDuration = mix;
    o->SetActive(true);
    return a;
  }
  Harness h{0.05f};
};

TEST_F(SimpleAnimatorTest, StartsInTheFirstStateAtFullWeightAndSwitchesAtOnceWithoutMixing) {
  SimpleAnimator* a = Make(0);
  EXPECT_EQ(a->CurrentStateName(), "idle");
  EXPECT_EQ(a->CurrentStateWeight(), 1.0f);
  h.Frames(3);
  a->Queue("walk");
  EXPECT_EQ(a->CurrentStateName(), "walk");
  EXPECT_EQ(a->StateWeight("walk"), 1.0f);
  EXPECT_EQ(a->StateWeight("idle"), 0.0f);
  EXPECT_TRUE(a->PendingStates().empty());
}

TEST_F(SimpleAnimatorTest, ACrossfadeMovesWeightLinearlyAndKeepsTheSumAtOne) {
  SimpleAnimator* a = Make(0.2f);
  a->Play("walk", false);
  EXPECT_EQ(a->StateWeight("idle"), 1.0f);  // left to the per-frame fade
  h.Frames(2);
  EXPECT_NEAR(a->StateWeight("idle"), 0.5f, 1e-5f);
  EXPECT_NEAR(a->StateWeight("walk"), 0.5f, 1e-5f);
  a->Play("attack", false);  // a second switch half way
  for (int f = 0; f < 6; ++f) {
    h.Frame();
    float sum = 0;
    for (const char* s : {"idle", "walk", "attack", "dead"}) sum += a->StateWeight(s);
    EXPECT_NEAR(sum, 1, 1e-5f) << "frame " << f;
  }
  EXPECT_FLOAT_EQ(a->StateWeight("attack"), 1);
  EXPECT_FLOAT_EQ(a->StateWeight("walk"), 0);
  a->Play("idle", true);  // forced: at once
  EXPECT_EQ(a->StateWeight("idle"), 1.0f);
  EXPECT_EQ(a->StateWeight("attack"), 0.0f);
}

TEST_F(SimpleAnimatorTest, ALowerPriorityWaitsForTheClipToFinishWhileEqualOrHigherGoAtOnce) {
  SimpleAnimator* a = Make(0);
  a->Play("attack", true);
  a->Queue("idle");
  a->Queue("walk");
  a->Queue("idle");  // already pending: moved to the end
  EXPECT_EQ(a->PendingStates(), (std::vector<std::string>{"walk", "idle"}));
  EXPECT_EQ(a->CurrentStateName(), "attack");
  int framesUntilWalk = 0;
  while (a->CurrentStateName() == "attack" && framesUntilWalk < 100) {
    h.Frame();
    ++framesUntilWalk;
  }
  // The clock reaches 0.5 s after 10 frames; the next frame's queue step sees it.
  EXPECT_EQ(framesUntilWalk, 11);
  EXPECT_EQ(a->CurrentStateName(), "walk");
  EXPECT_EQ(a->PendingStates(), (std::vector<std::string>{"idle"}));
  h.Frame();  // walk loops at priority 0: idle (also 0) goes next
  EXPECT_EQ(a->CurrentStateName(), "idle");

  a->Play("attack", true);
  a->Queue("attack");  // equal priority: restarts at once
  EXPECT_EQ(a->CurrentStateName(), "attack");
  a->Queue("dead");  // higher: at once
  EXPECT_EQ(a->CurrentStateName(), "dead");
}

TEST_F(SimpleAnimatorTest, PlayRestartsAClipThatDoesNotLoopButLeavesALoopRunning) {
  SimpleAnimator* a = Make(0);
  h.Frames(4);
  const float before = a->CurrentStateProgress();
  EXPECT_NEAR(before, 0.2f, 1e-5f);
  a->Play("idle", false);
  EXPECT_FLOAT_EQ(a->CurrentStateProgress(), before);
  a->Play("attack", true);
  h.Frames(5);
  EXPECT_NEAR(a->CurrentStateProgress(), 0.5f, 1e-5f);
  a->Play("attack", false);
  EXPECT_FLOAT_EQ(a->CurrentStateProgress(), 0);
  EXPECT_FALSE(a->IsCurrentStateFinished());
  h.Frames(10);
  EXPECT_TRUE(a->IsCurrentStateFinished());
}

TEST_F(SimpleAnimatorTest, FlushDropsPendingStatesAndTheCurrentOneGoesOn) {
  SimpleAnimator* a = Make(0);
  a->Play("attack", true);
  a->Queue("idle");
  a->FlushQueue();
  h.Frames(20);
  EXPECT_EQ(a->CurrentStateName(), "attack");
  EXPECT_TRUE(a->IsCurrentStateFinished());
}

TEST_F(SimpleAnimatorTest, ALoopingClipPastItsLengthShowsItsCycleAndAFullStateProgress) {
  SimpleAnimator* a = Make(0);
  a->Mixer()->SetInputTime(0, 1.5);
  EXPECT_NEAR(a->CurrentAnimationProgress(), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(a->CurrentStateProgress(), 1);
  // A finished loop never blocks the queue, also when it is current again.
  a->Play("walk", true);
  a->Play("idle", true);
  a->Queue("walk");
  EXPECT_EQ(a->CurrentStateName(), "walk");
}

TEST_F(SimpleAnimatorTest, BadNamesAreRefusedAndTheGraphGoesWithTheComponent) {
  SimpleAnimator* a = Make(0);
  engine::LogCapture log;
  a->Play("fly", true);
  a->Queue("fly");
  EXPECT_EQ(a->CurrentStateName(), "idle");
  EXPECT_TRUE(a->PendingStates().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no state 'fly'"));
  EXPECT_EQ(engine::AnimationSystem::Of(h.Rt()).GraphCount(), 1u);
  engine::Destroy(&a->GameObject());
  h.Frame();
  EXPECT_EQ(engine::AnimationSystem::Of(h.Rt()).GraphCount(), 0u);

  Object* o = Object::Create("dup");
  o->SetActive(false);
  auto* d = o->AddComponent<SimpleAnimator>();
  d->states = {{"idle", Clip("a", 1, true), 0}, {"idle", Clip("b", 1, true), 0}};
  o->SetActive(true);  // the creation stops at the duplicate; the engine logs it
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "An item with the same key has already been added. Key: idle"));
  EXPECT_EQ(engine::AnimationSystem::Of(h.Rt()).GraphCount(), 1u);  // made before the duplicate was met
  h.Frame();  // and nothing breaks on the next frame
}

TEST(AnimationMixerTest, WeightedClipsBlendThePartsAndTheRestPoseFillsTheGap) {
  Harness h(0.05f);
  Object* root = Object::Create("dog");
  Object* leg = Object::Create("Leg", root);
  leg->GetTransform().SetLocalPosition({0, 1, 0});
  auto* animator = root->AddComponent<engine::Animator>();
  auto swing = std::make_shared<AnimationClip>("swing", 1, true);
  swing->AddRotationKey("Leg", 0, engine::Vec3(0, 0, 0));
  swing->AddRotationKey("Leg", 1, engine::Vec3(80, 0, 0));
  auto lift = std::make_shared<AnimationClip>("lift", 1, false);
  lift->AddKey("Leg", 0, {0, 3, 0}, engine::math::Euler(0, 0, 0));
  engine::AnimationMixer mixer(2);
  mixer.ConnectClip(0, swing);
  mixer.ConnectClip(1, lift);
  struct Case {
    float w0, w1;
    double t;
    float angleX, height;
  };
  const Case cases[] = {
      {1, 0, 0.5, 40, 1},     // the swing half way; the position is not animated by it
      {0.5f, 0.5f, 0.5, 20, 2},  // half of each
      {0.5f, 0, 0.5, 20, 1},  // half of the swing, half of the rest pose
      {1, 0, 1.25, 20, 1},    // looping: a quarter into the second cycle
  };
  for (const Case& c : cases) {
    mixer.SetInputWeight(0, c.w0);
    mixer.SetInputWeight(1, c.w1);
    mixer.SetInputTime(0, c.t);
    mixer.Evaluate(*animator);
    EXPECT_NEAR(engine::math::Angle(leg->GetTransform().LocalRotation(), engine::math::Euler(c.angleX, 0, 0)), 0, 0.5f)
        << c.w0 << " " << c.w1 << " " << c.t;
    EXPECT_NEAR(leg->GetTransform().LocalPosition().y, c.height, 1e-4f);
  }
}

}  // namespace
