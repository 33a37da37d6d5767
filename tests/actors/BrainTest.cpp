/*
 * Checks the state machine by itself on a plain journal, then patrol, chase and alert on
 * characters that walk a navigation mesh. In the second group each test builds a harness and
 * floor, creates its characters, and runs a frame before changing state through the guard's
 * TestWatcher, which holds the brain. From then on frames drive the brain, and the tests read the
 * current state, the animator and the position. State changes made from inside a state's own
 * callbacks are the recurring hard case, both in the journal test and in the chase callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ActorScene.h"
#include "TestWatcher.h"
#include "actors/Sight.h"
#include "actors/Waypoints.h"
#include "actors/ai/Alert.h"
#include "actors/ai/Brain.h"
#include "actors/ai/Chase.h"
#include "actors/ai/Idle.h"
#include "actors/ai/Patrol.h"
#include "engine/core/Resources.h"
#include "support/Harness.h"

using actor_scene::Character;
using actor_scene::CharacterOptions;
using actor_scene::NavFloor;
using engine::Vec3;
using Ombrel::AI::Brain;
using Ombrel::AI::IState;
using Ombrel::Items::Actor;
using Ombrel::Items::Waypoints;
namespace States = Ombrel::AI::States;

namespace {

// --- the machine itself, on a plain owner ---

struct Journal {
  std::vector<std::string> lines;
};

// Logs its calls; on entering, changes to `next` if set.
class Noted : public IState<Journal> {
 public:
  Noted(std::string name, std::shared_ptr<IState<Journal>> next = nullptr) : name_(std::move(name)), next_(std::move(next)) {}
  void OnEnter(Brain<Journal>& b, Journal& j) override {
    j.lines.push_back("enter " + name_);
    // Changes state while the brain is still inside this OnEnter, so the calls nest and this state
    // is exited before its own entry has returned.
    if (next_) b.ChangeState(next_);
    j.lines.push_back("entered " + name_);  // still alive, though replaced
  }
  void OnUpdate(Brain<Journal>&, Journal& j) override { j.lines.push_back("update " + name_); }
  void OnExit(Brain<Journal>&, Journal& j) override { j.lines.push_back("exit " + name_); }

 private:
  std::string name_;
  std::shared_ptr<IState<Journal>> next_;
};

TEST(BrainMachine, AChangeFromInsideOnEnterWins) {
  Journal j;
  Brain<Journal> brain(j, std::make_shared<Noted>("idle"));
  // Kept in a variable so that the brain's current state can be compared with this very object
  // afterwards.
  auto last = std::make_shared<Noted>("C");
  brain.ChangeState(std::make_shared<Noted>("A", std::make_shared<Noted>("B", last)));
  EXPECT_EQ(brain.CurrentState(), last.get());
  brain.Update();
  // The entries unwind from the inside: A hands over to B and B to C, each exited once before its
  // successor enters, and then C, B and A finish entering in that order. The outer changes must
  // not put A or B back when they return, so the only update goes to C.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"enter idle", "entered idle", "exit idle", "enter A", "exit A",
                                               "enter B", "exit B", "enter C", "entered C", "entered B",
                                               "entered A", "update C"}));
}

// --- the states, on characters walking a navigation mesh ---

Actor* Guard(engine::Runtime& rt, const Vec3& at, float yaw, bool sight = true) {
  // Without sight the guard gets plain options, for tests in which seeing plays no part.
  CharacterOptions o = sight ? actor_scene::Watching() : CharacterOptions{};
  o.agent = true;
  // Copied out first because the lambda below replaces this same member; it needs its own copy of
  // the earlier hook to run before adding the watcher.
  auto extras = o.extras;
  o.extras = [extras](engine::Object& root) {
    if (extras) extras(root);
    root.AddComponent<TestWatcher>();
  };
  return Character(rt, at, yaw, o);
}

// Works only for actors made by Guard, since others have no TestWatcher and the lookup is not
// checked.
Brain<Actor>& BrainOf(Actor* a) { return *a->GetComponent<TestWatcher>()->brain; }
float Yaw(Actor* a) { return a->GetTransform().EulerAngles().y; }
// Unsigned gap of 0 to 180 degrees, taken the short way round: 350 against 10 differs by 340,
// which becomes 20.
float YawGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360 - d);
}

Waypoints* Route(engine::Runtime& rt, const std::vector<Waypoints::Data>& data) {
  auto* w = rt.CreateObject("Route")->AddComponent<Waypoints>();
  w->data = data;
  return w;
}

TEST(PatrolState, LoopsFromTheNearestWaypointWaitingAndFacingAtEach) {
  testing_support::Harness h(0.02f);
  ASSERT_TRUE(NavFloor(Vec3(0), 20, 20));
  // A square walked anticlockwise seen from above; each stop faces outwards.
  Waypoints* route = Route(h.Rt(), {{Vec3(-4, 0, -4), 0.5f, 225},
                                    {Vec3(4, 0, -4), 0.5f, 135},
                                    {Vec3(4, 0, 4), 0.5f, 45},
                                    {Vec3(-4, 0, 4), 0.5f, 315}});
  Actor* guard = Guard(h.Rt(), Vec3(2.5f, 0, 3), 0, false);
  h.Frame();
  BrainOf(guard).ChangeState<States::Patrol>(route);
  auto* patrol = BrainOf(guard).CurrentStateAs<States::Patrol>();
  ASSERT_NE(patrol, nullptr);
  // From (2.5, 0, 3) the corner at (4, 0, 4) is closest, so the patrol starts at entry 2 rather
  // than at entry 0.
  EXPECT_EQ(patrol->CurrentWaypoint(), 2);
  // The change to walking may still be waiting in the animator right after entering, so a single
  // pending state is accepted as well.
  EXPECT_TRUE(guard->Animator()->CurrentStateName() == "walk" || guard->Animator()->PendingStates().size() == 1);

  std::vector<int> visits{2};
  std::vector<float> gapsWhileWaiting;  // at the waypoint being waited at
  // Gives up after 1000 frames, which is 20 seconds at this step, so a stuck guard fails the
  // checks below instead of hanging the test.
  for (int frame = 0; frame < 50 * 20 && visits.size() < 6; ++frame) {
    h.Frame();
    const int now = patrol->CurrentWaypoint();
    if (patrol->IsTargetReached()) {
      const Vec3 p = guard->GetTransform().Position();
      EXPECT_LT(glm::length(p - route->data[now].point), 0.8f);
      EXPECT_TRUE(guard->IsIdle()) << "frame " << frame;
      // Samples only the second stop at entry 2. There the guard comes from entry 1 heading
      // straight along +z and has about 45 degrees to turn; on the first stop it comes in at about
      // 56 degrees, only some 11 from its facing.
      if (now == 2 && visits.size() == 5) gapsWhileWaiting.push_back(YawGap(Yaw(guard), route->data[2].rotationInDegree));
    }
    if (now != visits.back()) visits.push_back(now);
  }
  EXPECT_EQ(visits, (std::vector<int>{2, 3, 0, 1, 2, 3}));
  // The turn to the waypoint's facing is gradual and ends on it.
  ASSERT_GT(gapsWhileWaiting.size(), 10u);
  EXPECT_GT(gapsWhileWaiting.front(), 20.0f);
  EXPECT_LT(gapsWhileWaiting.back(), 2.0f);
  // Sorted when read backwards means that the gap never grows from one frame to the next, so the
  // turn does not overshoot and swing back.
  EXPECT_TRUE(std::is_sorted(gapsWhileWaiting.rbegin(), gapsWhileWaiting.rend()));
}

TEST(PatrolState, AZeroWaitIsLeftOnArrivalAndItsTimeCarriedOn) {
  testing_support::Harness h(0.02f);
  ASSERT_TRUE(NavFloor(Vec3(0), 20, 20));
  // The guard starts almost on entry 0, so it serves the one-second wait there first. That wait
  // leaves a small remainder, which the test follows through the zero wait at entry 1.
  Waypoints* route = Route(h.Rt(), {{Vec3(0, 0, 0), 1.0f, 0}, {Vec3(0, 0, 3), 0.0f, 0}});
  Actor* guard = Guard(h.Rt(), Vec3(0, 0, 0.2f), 0, false);
  h.Frame();
  BrainOf(guard).ChangeState<States::Patrol>(route);
  auto* patrol = BrainOf(guard).CurrentStateAs<States::Patrol>();
  // Wait a second at entry 0, then walk to entry 1.
  int frame = 0;
  while (patrol->CurrentWaypoint() == 0 && frame++ < 200) h.Frame();
  ASSERT_EQ(patrol->CurrentWaypoint(), 1);
  // What is left of the wait after the full second is used up. It must be less than about one 0.02
  // step and is kept, not reset.
  const float carried = patrol->WaitDurationCounter();
  EXPECT_GE(carried, 0);
  EXPECT_LT(carried, 0.021f);
  // Entry 1 is never seen reached: the frame of arrival already walks on.
  while (patrol->CurrentWaypoint() == 1 && frame++ < 400) {
    h.Frame();
    EXPECT_FALSE(patrol->IsTargetReached());
  }
  ASSERT_EQ(patrol->CurrentWaypoint(), 0);
  // Arriving at entry 1 adds one frame to the carried time and takes away a wait of zero, so the
  // counter is exactly one step higher when entry 0 is current again.
  EXPECT_NEAR(patrol->WaitDurationCounter(), carried + 0.02f, 1e-5f);
  // Shows that the guard really walked to entry 1 and did not merely skip it because its wait is
  // zero.
  EXPECT_LT(glm::length(guard->GetTransform().Position() - Vec3(0, 0, 3)), 0.6f);
}

TEST(PatrolState, AnEmptyRouteLeavesTheActorStanding) {
  testing_support::Harness h(0.02f);
  ASSERT_TRUE(NavFloor(Vec3(0), 10, 10));
  Actor* guard = Guard(h.Rt(), Vec3(0), 0, false);
  h.Frame();
  // With no entries there is no nearest waypoint to choose, and the patrol must cope with that on
  // entering as well as on each update.
  BrainOf(guard).ChangeState<States::Patrol>(Route(h.Rt(), {}));
  h.Frames(20);
  EXPECT_TRUE(guard->IsIdle());
  EXPECT_LT(glm::length(guard->GetTransform().Position()), 1e-3f);
}

TEST(ChaseState, CaughtUpOnEnteringTheCallbackWinsAndNobodyRuns) {
  testing_support::Harness h(0.02f);
  ASSERT_TRUE(NavFloor(Vec3(0), 10, 10));
  Actor* guard = Guard(h.Rt(), Vec3(0), 0);
  Actor* target = Character(h.Rt(), Vec3(0, 0, 1.5f));
  h.Frame();
  // The target is 1.5 away with a reach of 2; being in sight is the other half of the condition,
  // so it is confirmed before the chase starts.
  ASSERT_TRUE(guard->GetSight()->IsActorInSight(target));
  int calls = 0;
  Brain<Actor>& brain = BrainOf(guard);
  // The callback runs inside this call, while the chase is still being entered, and changes to
  // idle from there. The chase must then not go on to start running, which is why the pending
  // animator states are searched too.
  brain.ChangeState<States::Chase>(target, 2.0f, [&](Actor& caught) {
    ++calls;
    EXPECT_EQ(&caught, target);
    brain.ChangeState<States::Idle>();
  });
  EXPECT_EQ(calls, 1);
  EXPECT_NE(brain.CurrentStateAs<States::Idle>(), nullptr);
  const auto& pending = guard->Animator()->PendingStates();
  EXPECT_TRUE(std::find(pending.begin(), pending.end(), "run") == pending.end());
  EXPECT_NE(guard->Animator()->CurrentStateName(), "run");
  h.Frames(10);
  EXPECT_FALSE(guard->IsRunning());
}

TEST(ChaseState, CallsBackOnlyWithinReachAndInSight) {
  struct Case {
    const char* name;
    Vec3 target;
    float catchDistance;
  };
  // Ahead and far: it runs there first. Behind and near: it turns to see.
  const Case cases[] = {{"ahead, 6 away", Vec3(0, 0, 6), 1.5f}, {"behind, 2 away", Vec3(0, 0, -2), 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so no floor or character from the previous one can be seen or
    // walked into.
    testing_support::Harness h(0.02f);
    ASSERT_TRUE(NavFloor(Vec3(0), 20, 20));
    Actor* guard = Guard(h.Rt(), Vec3(0), 0);
    Actor* target = Character(h.Rt(), c.target);
    h.Frame();
    int calls = 0;
    float distanceAtCall = -1;
    bool seenAtCall = false;
    Brain<Actor>& brain = BrainOf(guard);
    brain.ChangeState<States::Chase>(target, c.catchDistance, [&](Actor& caught) {
      ++calls;
      // Measured inside the callback, because both characters may have moved by the time the loop
      // ends.
      distanceAtCall = glm::length(caught.GetTransform().Position() - guard->GetTransform().Position());
      seenAtCall = guard->GetSight()->IsActorInSight(&caught);
      brain.ChangeState<States::Idle>();
    });
    // Neither case may call back on entering: the first target is out of reach, and the second is
    // within 2.5 but behind the guard's back.
    EXPECT_EQ(calls, 0);
    EXPECT_NE(brain.CurrentStateAs<States::Chase>(), nullptr);
    for (int i = 0; i < 200 && calls == 0; ++i) h.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_LE(distanceAtCall, c.catchDistance);
    EXPECT_TRUE(seenAtCall);
    EXPECT_NE(brain.CurrentStateAs<States::Idle>(), nullptr);
  }
}

TEST(ChaseState, ATargetThatDiesEndsTheChaseAtTheNextUpdate) {
  testing_support::Harness h(0.02f);
  ASSERT_TRUE(NavFloor(Vec3(0), 20, 20));
  Actor* guard = Guard(h.Rt(), Vec3(0), 0);
  Actor* target = Character(h.Rt(), Vec3(0, 0, 8));
  h.Frame();
  // The target is 8 away and the reach only 1, so the guard is still running when the target is
  // killed 20 frames later.
  BrainOf(guard).ChangeState<States::Chase>(target, 1.0f, [](Actor&) {});
  h.Frames(20);
  ASSERT_TRUE(guard->IsRunning());
  target->Kill();
  h.Frame();
  EXPECT_NE(BrainOf(guard).CurrentStateAs<States::Idle>(), nullptr);
  h.Frames(10);
  EXPECT_TRUE(guard->IsIdle());
  // Taken after ten frames of settling, to show that the movement order was dropped as well and
  // that the guard does not drift on towards the body.
  const Vec3 stoppedAt = guard->GetTransform().Position();
  h.Frames(20);
  EXPECT_LT(glm::length(guard->GetTransform().Position() - stoppedAt), 1e-3f);
}

TEST(AlertState, StandsUntilTheActorThatRaisedItDies) {
  testing_support::Harness h(0.02f);
  ASSERT_TRUE(NavFloor(Vec3(0), 10, 10));
  Actor* guard = Guard(h.Rt(), Vec3(0), 0, false);
  Actor* raiser = Character(h.Rt(), Vec3(3, 0, 0));
  h.Frame();
  BrainOf(guard).ChangeState<States::Alert>(guard);  // a guard's own alert lasts
  h.Frames(5);
  EXPECT_NE(BrainOf(guard).CurrentStateAs<States::Alert>(), nullptr);
  EXPECT_TRUE(guard->IsIdle());

  BrainOf(guard).ChangeState<States::Alert>(raiser);
  h.Frames(5);
  EXPECT_NE(BrainOf(guard).CurrentStateAs<States::Alert>(), nullptr);
  raiser->Kill();
  h.Frame();
  EXPECT_NE(BrainOf(guard).CurrentStateAs<States::Idle>(), nullptr);
  // Raised by someone already dead: over at once.
  BrainOf(guard).ChangeState<States::Alert>(raiser);
  // No frame has run since the change, so the alert must have found its raiser dead while being
  // entered and left for idle straight away.
  EXPECT_NE(BrainOf(guard).CurrentStateAs<States::Idle>(), nullptr);
}

}  // namespace
