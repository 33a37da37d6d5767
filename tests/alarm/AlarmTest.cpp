/*
 * Checks the alarm as a one-way state machine: calm, raised, in force, ended. A table of steps
 * drives it through raising, passing time and ending, and after each step compares the state, the
 * queries and the events heard. Two further tests look at the delay counter and at how an alarm is
 * tied to its level root.
 */
#include "alarm/Alarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "support/Harness.h"

namespace {

using Ombrel::Alarm;
using State = Alarm::State;

const char* Name(State s) {
  switch (s) {
    case State::Calm: return "calm";
    case State::Raised: return "raised";
    case State::InForce: return "in force";
    case State::Ended: return "ended";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// Every event of an alarm as a line, with the state it reported from.
struct Heard {
  std::vector<std::string> lines;
  explicit Heard(Alarm& a) {
    // The state is read inside the callback, so "raised: raised" shows that the change was made
    // before listeners were told.
    a.onRaised.AddListener([this, &a] { lines.push_back(std::string("raised: ") + Name(a.GetState())); });
    a.onInForce.AddListener([this, &a] { lines.push_back(std::string("in force: ") + Name(a.GetState())); });
    a.onEnded.AddListener([this, &a] { lines.push_back(std::string("ended: ") + Name(a.GetState())); });
  }
};

TEST(Alarm, GoesOneWayAndTellsEachChangeOnceAfterIt) {
  enum Op { Raise, Advance, End };
  struct Step {
    Op op;
    float seconds;  // Advance only, with a delay of 1 s
    State after;
    const char* heard;  // the event of this step, or "" for none
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The delay is 1 s. 0.5 + 0.49995 = 0.99995 is close enough to count as reached, while 0.999 is
  // not. Ending a calm alarm does nothing and leaves it free to be raised later.
  const Case cases[] = {
      {"the level's course",
       {{Advance, 5, State::Calm, ""},  // calm: time alone changes nothing
        {Raise, 0, State::Raised, "raised: raised"},
        {Raise, 0, State::Raised, ""},  // a second raise in the same frame
        {Advance, 0.5f, State::Raised, ""},
        {Advance, 0.49995f, State::InForce, "in force: in force"},  // within its rounding of the delay
        {Raise, 0, State::InForce, ""},
        {Advance, 1, State::InForce, ""},
        {End, 0, State::Ended, "ended: ended"},
        {Raise, 0, State::Ended, ""},  // nothing leads back
        {Advance, 5, State::Ended, ""},
        {End, 0, State::Ended, ""}}},
      {"ended before it came into force",
       {{Raise, 0, State::Raised, "raised: raised"},
        {End, 0, State::Ended, "ended: ended"},
        {Advance, 5, State::Ended, ""}}},
      {"ended while calm", {{End, 0, State::Calm, ""}, {Raise, 0, State::Raised, "raised: raised"}}},
      {"short of the delay", {{Raise, 0, State::Raised, "raised: raised"}, {Advance, 0.999f, State::Raised, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::Harness h;
    Alarm& alarm = Alarm::On(*h.Rt().CreateObject("Level"));
    Heard heard(alarm);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i);
      // Emptied before each step, so the comparison below catches both a missing event and one
      // told twice.
      heard.lines.clear();
      if (s.op == Raise) alarm.Raise();
      if (s.op == Advance) alarm.Advance(s.seconds, 1.0f);
      if (s.op == End) alarm.End();
      EXPECT_EQ(alarm.GetState(), s.after) << Name(alarm.GetState());
      // Stays true after the end: it says that the alarm has left calm, not that it is active.
      EXPECT_EQ(alarm.IsRaised(), s.after != State::Calm);
      EXPECT_EQ(alarm.IsInForce(), s.after == State::InForce);
      // An empty string in the table stands for no event at all, not for one empty line.
      const std::vector<std::string> want = *s.heard ? std::vector<std::string>{s.heard} : std::vector<std::string>{};
      EXPECT_EQ(heard.lines, want);
    }
  }
}

TEST(Alarm, TheDelayCountStartsAtTheRaiseAndStopsInForce) {
  testing_support::Harness h;
  Alarm& alarm = Alarm::On(*h.Rt().CreateObject("Level"));
  // Three times the delay, which would put the alarm in force at once if calm time were counted.
  alarm.Advance(3, 1);
  EXPECT_EQ(alarm.DelayCounter(), 0);  // not counted while calm
  alarm.Raise();
  alarm.Advance(0.25f, 1);
  EXPECT_FLOAT_EQ(alarm.DelayCounter(), 0.25f);
  alarm.Advance(1, 1);
  ASSERT_TRUE(alarm.IsInForce());
  alarm.Advance(1, 1);
  // 0.25 + 1 = 1.25: the step that crosses the delay is added whole, not cut to 1, and the later
  // second is no longer counted.
  EXPECT_FLOAT_EQ(alarm.DelayCounter(), 1.25f);
  // A delay of 0 or less puts the alarm in force at its first count.
  Alarm& zero = Alarm::On(*h.Rt().CreateObject("Other level"));
  zero.Raise();
  // Even a step of no time is a count, and 0 already reaches a delay of 0.
  zero.Advance(0, 0);
  EXPECT_TRUE(zero.IsInForce());
}

TEST(Alarm, OneAlarmPerLevelRoot) {
  testing_support::Harness h;
  engine::Object* level = h.Rt().CreateObject("Level");
  Alarm& first = Alarm::On(*level);
  first.Raise();
  // Asking again finds the alarm already there and must not reset it: the raise made above still
  // shows.
  EXPECT_EQ(&Alarm::On(*level), &first);
  EXPECT_TRUE(Alarm::On(*level).IsRaised());
  // Another root has its own alarm, which starts calm.
  EXPECT_FALSE(Alarm::On(*h.Rt().CreateObject("Next level")).IsRaised());
}

}  // namespace
