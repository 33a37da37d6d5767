/*
 * Checks tweens and sequences by stepping a Harness with a fixed frame and comparing the tweened
 * value after a known time. The fixture holds one float that tweens read and write through
 * lambdas, and Ref handles show whether a tween is still alive, turning false once it is killed.
 * Ease curves are checked directly, without a Runtime. The rotation of a physics body has a
 * harness of its own with a shorter frame, because the physics step carries the turn out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweener.h"
#include "support/Harness.h"

using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::Ref;
using engine::Sequence;
using engine::Tween;
using engine::Tweener;
using engine::Vec3;
using testing_support::Harness;

namespace {

// Frames of 0.05 s: every time used below is a whole number of frames.
class TweenTest : public ::testing::Test {
 protected:
  // The getter and the setter both work on the fixture's `value`, so two of these tweens running
  // together compete for the same float.
  Tweener* FloatTo(float end, float duration) {
    return Tweener::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // The harness rounds to whole frames: 0.25 s is 5 frames of 0.05 s.
  void Run(float seconds) { h.Seconds(seconds); }
  Harness h{0.05f};
  float value = 0;
};

TEST(EaseTest, EveryEaseRunsFromZeroToOneWithItsOwnShape) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // For OutBack with overshoot s the curve is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2. At t = 0.5 that
  // is 1 - (s + 1) / 8 + s / 4, which shortens to 1 + 0.125 (s - 1).
  const Case cases[] = {
      {Ease::Linear, 0.5f},  {Ease::InQuad, 0.25f},  {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f}, {Ease::InSine, 1 - std::cos(engine::math::Pi / 4)},
      {Ease::OutSine, std::sin(engine::math::Pi / 4)}, {Ease::InOutSine, 0.5f},
      {Ease::OutBack, 1 + 0.125f * (engine::kDefaultOvershoot - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 1), 1);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
  }
  // A back-out ease goes past the end, further with a larger overshoot.
  float peak1 = 0, peak3 = 0;
  // Sampling in hundredths is fine enough: the peak is about 1.04 for an overshoot of 1 and 1.25
  // for one of 3, well beyond the 0.1 margin checked below.
  for (int i = 0; i <= 100; ++i) {
    peak1 = std::max(peak1, engine::EaseValue(Ease::OutBack, i / 100.0f, 1));
    peak3 = std::max(peak3, engine::EaseValue(Ease::OutBack, i / 100.0f, 3));
  }
  EXPECT_GT(peak1, 1.0f);
  EXPECT_GT(peak3, peak1 + 0.1f);
}

TEST_F(TweenTest, ATweenWaitsItsDelayReachesItsEndOnceAndIsThenKilled) {
  int completed = 0;
  Ref<Tween> t(FloatTo(10, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.2f)->OnComplete([&] { ++completed; }));
  // A second tween that is given no ease, to see the default; it moves nothing.
  EXPECT_EQ(Tweener::To([] { return 0.0f; }, [](float) {}, 1, 1)->GetEase(), Tween::kDefaultEase);
  Run(0.2f);
  EXPECT_FLOAT_EQ(value, 0);
  // 0.45 s in total less the 0.2 s delay is half of the 0.5 s tween, hence 5 of 10.
  Run(0.25f);
  EXPECT_NEAR(value, 5, 1e-4f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t);
  // Runs on past the end so that a second completion call would show in the count.
  Run(0.5f);
  EXPECT_EQ(completed, 1);
}

// Restart begins each loop at 0 again, while Yoyo runs every second loop backwards. At 0.6 s a
// yoyo is 0.1 s into its second loop, a fifth of the way back from 1, so 0.8; its third loop goes
// up again and ends at 1.
TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    float at;
    float expected;
  };
  // A linear 0 -> 1 over 0.5 s, three loops.
  const Case cases[] = {
      {LoopType::Restart, 0.25f, 0.5f}, {LoopType::Restart, 0.75f, 0.5f}, {LoopType::Restart, 1.5f, 1.0f},
      {LoopType::Yoyo, 0.25f, 0.5f},    {LoopType::Yoyo, 0.6f, 0.8f},     {LoopType::Yoyo, 0.9f, 0.2f},
      {LoopType::Yoyo, 1.25f, 0.5f},    {LoopType::Yoyo, 1.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.at));
    // A new harness for each case starts its time at zero, so `at` is the tween's whole running
    // time.
    Harness local(0.05f);
    float v = 0;
    int steps = 0;
    Tweener::To([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(3, c.type)
        ->OnStepComplete([&] { ++steps; });
    local.Seconds(c.at);
    EXPECT_NEAR(v, c.expected, 1e-4f);
    // The cast drops the unfinished loop: 0.9 / 0.5 = 1.8 counts one step. The small addition
    // keeps a quotient that rounds to just under a whole number from losing a loop.
    EXPECT_EQ(steps, static_cast<int>(c.at / 0.5f + 1e-4f));
  }
}

TEST_F(TweenTest, AnEndlessYoyoKeepsSwingingWithoutDrift) {
  Ref<Tween> t(FloatTo(1, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo));
  Run(100.25f);  // 200 loops and a half: on the way up again
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  Run(0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-3f);  // half way down
  // At 101 s the downward loop has just ended, and the next one would start up from the same 0.
  Run(0.25f);
  EXPECT_NEAR(value, 0.0f, 1e-3f);
  EXPECT_TRUE(t);
}

TEST_F(TweenTest, OverlappingInsertsLetTheLaterStartWinFromTheValueItFinds) {
  // Two fades of one alpha in an endless sequence of 0.75 s.
  Ref<Sequence> s(Sequence::Create());
  // The second fade begins while the first still has 0.25 s to run, so for that time both want to
  // set `value`. The sequence lasts until the later end, 0.25 + 0.5 = 0.75 s.
  s->Insert(0, FloatTo(0.5f, 0.5f)->SetEase(Ease::Linear))
      ->Insert(0.25f, FloatTo(0.0f, 0.5f)->SetEase(Ease::Linear))
      ->SetLoops(-1);
  EXPECT_FLOAT_EQ(s->Duration(), 0.75f);
  struct Step {
    float run;
    float expected;
  };
  const Step steps[] = {
      {0.1f, 0.1f},    // first fade alone
      {0.15f, 0.25f},  // 0.25: the second fade starts from here
      {0.25f, 0.125f}, // 0.5: half of the way from 0.25 to 0
      {0.25f, 0.0f},   // 0.75: loop end
      {0.1f, 0.1f},    // the loop starts over from the captured start
  };
  for (const Step& st : steps) {
    Run(st.run);
    EXPECT_NEAR(value, st.expected, 1e-4f);
  }
  EXPECT_TRUE(s);
}

TEST_F(TweenTest, AppendJoinIntervalsAndCallbacksLayOutTheTimeLine) {
  std::vector<std::string> log;
  float other = 0;
  Ref<Sequence> s(Sequence::Create());
  // The joined tween starts with the appended one at 0 and ends at 0.4 s, so the interval runs
  // from there to 0.5 s and the appended callback sits at that end. InsertCallback takes an
  // absolute time and does not move the others.
  s->Append(FloatTo(1, 0.2f)->SetEase(Ease::Linear))
      ->Join(Tweener::To([&] { return other; }, [&](float v) { other = v; }, 2, 0.4f)->SetEase(Ease::Linear))
      ->AppendInterval(0.1f)
      ->AppendCallback([&] { log.push_back("end at " + std::to_string(engine::Time::FrameCount())); })
      ->InsertCallback(0.1f, [&] { log.push_back("tenth at " + std::to_string(engine::Time::FrameCount())); })
      ->OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
  Run(0.2f);
  EXPECT_NEAR(value, 1, 1e-4f);
  EXPECT_NEAR(other, 1, 1e-4f);  // joined: started with the first
  Run(0.3f);
  EXPECT_NEAR(other, 2, 1e-4f);
  // Frame n ends at n * 0.05 s, so 0.1 s falls on frame 2 and 0.5 s on frame 10. The callback at
  // the very end still comes before the completion.
  EXPECT_EQ(log, (std::vector<std::string>{"tenth at 2", "end at 10", "complete"}));
  EXPECT_FALSE(s);
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysAgain) {
  Object* o = Object::Create("o");
  Ref<Sequence> s(Sequence::Create());
  int completed = 0;
  s->Append(Tweener::LocalMove(o->GetTransform(), {4, 0, 0}, 0.4f)->SetEase(Ease::Linear))
      ->Append(FloatTo(1, 0.2f)->SetEase(Ease::Linear))
      ->SetAutoKill(false)
      ->OnComplete([&] { ++completed; });
  Run(0.2f);
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 2, 1e-4f);
  // Restarting half way through puts the object back at once, without a frame in between, and the
  // interrupted run does not count as completed.
  s->Restart();
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 0, 1e-4f);
  Run(0.6f);
  EXPECT_NEAR(value, 1, 1e-4f);
  EXPECT_EQ(completed, 1);
  ASSERT_TRUE(s);  // no auto-kill: kept at its end
  EXPECT_TRUE(s->IsComplete());
  // A changed value between the runs tells the two behaviours apart: half way from a newly read 7
  // to 1 would be 4, not the 0.5 expected below.
  value = 7;
  s->Restart();
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 0, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);  // the second part starts from the value it captured first (0)
  Run(0.1f);
  EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensWithoutCompleting) {
  Object* o = Object::Create("o");
  int completed = 0, killed = 0;
  Ref<Tween> move(Tweener::Move(o->GetTransform(), {1, 0, 0}, 1)->OnComplete([&] { ++completed; }));
  Ref<Sequence> linked(Sequence::Create());
  // This sequence writes a float of the fixture and has no tie to the object except the link,
  // whereas the move above ends because its own transform goes.
  linked->Append(FloatTo(1, 1))->SetLink(o);
  linked->OnKill([&] { ++killed; });
  Run(0.2f);
  engine::Destroy(o);
  Run(0.1f);
  EXPECT_FALSE(move);
  EXPECT_FALSE(linked);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  const float frozen = value;
  Run(1);
  EXPECT_FLOAT_EQ(value, frozen);
  EXPECT_EQ(engine::TweenRunner::Of(h.Rt()).ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  int completed = 0;
  Ref<Tween> a(FloatTo(1, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; }));
  Run(0.5f);
  a->Kill();
  EXPECT_FALSE(a);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  // Starts from the 0.5 the killed tween left behind. Since that kill did not complete, the single
  // completion counted at the end belongs to this tween.
  Ref<Tween> b(FloatTo(3, 1)->OnComplete([&] { ++completed; }));
  Run(0.1f);
  b->Kill(true);
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsStopped) {
  float real = 0;
  FloatTo(1, 1)->SetEase(Ease::Linear);
  Tweener::To([&] { return real; }, [&](float v) { real = v; }, 1, 1)->SetEase(Ease::Linear)->SetUpdate(true);
  // The harness counts frames and not game time, so 0.5 s is still 10 frames while the scale is 0.
  engine::Time::SetTimeScale(0);
  Run(0.5f);
  engine::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationsTakeTheShorterArcAndEulerTurnsTheWholeWay) {
  Object* o = Object::Create("o");
  engine::Transform& t = o->GetTransform();
  t.SetRotation(engine::math::Euler(0, 10, 0));
  // From 10 to 350 degrees the shorter way is 20 degrees back through 0, so half way is the
  // identity and the end equals -10.
  Tweener::Rotate(t, engine::math::Euler(0, 350, 0), 0.2f)->SetEase(Ease::Linear);
  Run(0.1f);
  EXPECT_NEAR(engine::math::Angle(t.Rotation(), engine::math::Identity()), 0, 0.01f);
  Run(0.1f);
  EXPECT_NEAR(engine::math::Angle(t.Rotation(), engine::math::Euler(0, -10, 0)), 0, 0.01f);

  Object* sign = Object::Create("sign");
  sign->GetTransform().SetLocalRotation(engine::math::Euler(0, 90, 0));
  // From 90 to 270 is exactly half a turn, where neither arc is shorter. Interpolating the angles
  // themselves settles the direction, through 180.
  Tweener::LocalRotateEuler(sign->GetTransform(), {0, 270, 0}, 1)->SetEase(Ease::Linear)->SetLoops(-1);
  Run(0.5f);
  EXPECT_NEAR(engine::math::Angle(sign->GetTransform().LocalRotation(), engine::math::Euler(0, 180, 0)), 0, 0.01f);
  Run(0.75f);  // restarted from 90 a quarter second ago
  EXPECT_NEAR(engine::math::Angle(sign->GetTransform().LocalRotation(), engine::math::Euler(0, 135, 0)), 0, 0.01f);
}

}  // namespace

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace {

TEST(BodyTweenTest, ABodyTurnsTheShorterWayInATenthOfASecondAndStopsWithTheBody) {
  Harness h(0.02f);  // one physics step per frame
  Object* o = Object::Create("player");
  o->GetTransform().SetRotation(engine::math::Euler(0, 10, 0));
  o->AddComponent<engine::BoxCollider>();
  auto* body = o->AddComponent<engine::RigidBody>();
  body->SetUseGravity(false);
  body->SetKinematic(true);
  h.Frame();
  Ref<Tween> turn(Tweener::BodyRotate(*body, engine::math::Euler(0, 300, 0), 0.1f)->SetEase(Ease::Linear));
  // The turn from 10 to 300 goes 70 degrees backwards. The body lags one step behind the tween, so
  // after three frames 0.04 s of the 0.1 s shows: 10 - 28 = -18 degrees.
  h.Frames(3);  // 0.06 s of tween, carried out by the step after
  EXPECT_NEAR(engine::math::Angle(o->GetTransform().Rotation(), engine::math::Euler(0, 10 - 70 * 0.4f, 0)), 0, 2.0f);
  // Eight frames in all make 0.16 s, enough for the tween and for the step that follows its last
  // value.
  h.Frames(5);
  EXPECT_NEAR(engine::math::Angle(o->GetTransform().Rotation(), engine::math::Euler(0, 300, 0)), 0, 0.5f);
  EXPECT_FALSE(turn);

  Ref<Tween> again(Tweener::BodyRotate(*body, engine::math::Euler(0, 0, 0), 1));
  // Only the body goes and the object stays, so the tween has to end with the component it drives.
  h.Rt().DestroyImmediate(body);
  h.Frame();
  EXPECT_FALSE(again);
}

}  // namespace
