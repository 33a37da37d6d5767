#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "support/Harness.h"

using engine::Component;
using engine::Object;
using testing_support::Harness;

namespace {

class Owner : public Component {};

std::string Tag(const char* name, int value) {
  std::string s(name);
  s += std::to_string(value);
  return s;
}

// A listener bound to a component or an object stops with it: at once when
// the owner goes during a call (DestroyImmediate), from the next call when it
// goes at the end of the frame, and its entry (and what it holds) is let go.
TEST(EventOwnerTest, ListenersEndWithTheirOwner) {
  Harness h;
  engine::Event<int> e;
  std::vector<std::string> calls;
  Object* a = Object::Create("a");
  Object* b = Object::Create("b");
  auto* ownerA = a->AddComponent<Owner>();
  auto token = std::make_shared<int>(0);

  e.AddListener(*ownerA, [&, token](int v) {
    calls.push_back(Tag("a", v));
    if (v == 1) h.Rt().DestroyImmediate(b);  // b's listener is later in this call
  });
  e.AddListener(*b, [&](int v) { calls.push_back(Tag("b", v)); });
  e.AddListener([&](int v) { calls.push_back(Tag("free", v)); });
  EXPECT_EQ(e.ListenerCount(), 3u);

  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "free1"}));
  EXPECT_EQ(e.ListenerCount(), 2u);

  h.Rt().Destroy(ownerA);  // deferred: still listening in this frame
  e.Invoke(2);
  h.Frame();
  EXPECT_EQ(e.ListenerCount(), 1u);
  e.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "free1", "a2", "free2", "free3"}));
  EXPECT_EQ(token.use_count(), 1) << "the dead owner's listener is still held";
}

// Owners that come and go around an event that never fires do not pile up.
TEST(EventOwnerTest, ListenersOfDestroyedOwnersAreSweptWithoutCalls) {
  Harness h;
  engine::Event<> e;
  auto token = std::make_shared<int>(0);
  for (int i = 0; i < 100; ++i) {
    Object* o = Object::Create("o");
    e.AddListener(*o, [token] {});
    h.Rt().DestroyImmediate(o);
  }
  EXPECT_EQ(e.ListenerCount(), 0u);
  EXPECT_LT(token.use_count(), 20);
  Object* kept = Object::Create("kept");
  const auto handle = e.AddListener(*kept, [token] {});
  e.RemoveListener(handle);  // removing by handle still works
  e.Invoke();
  EXPECT_EQ(token.use_count(), 1);
}

// A throwing listener ends the call with its exception; the event stays
// usable: removals made before the throw are carried out, nesting and later
// calls behave as always.
TEST(EventOwnerTest, AThrowingListenerLeavesTheEventConsistent) {
  engine::Event<int> e;
  std::vector<std::string> calls;
  auto token = std::make_shared<int>(0);
  engine::Event<int>::Handle removed = 0;
  e.AddListener([&](int v) {
    calls.push_back(Tag("first", v));
    if (v == 1) e.RemoveListener(removed);
    if (v == 2) e.Invoke(20);  // nested call that throws inside
  });
  removed = e.AddListener([&, token](int) { calls.push_back("removed"); });
  e.AddListener([&](int v) {
    if (v == 1 || v == 20) throw std::runtime_error("listener failed");
    calls.push_back(Tag("thrower", v));
  });
  e.AddListener([&](int v) { calls.push_back(Tag("last", v)); });

  EXPECT_THROW(e.Invoke(1), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
  EXPECT_EQ(token.use_count(), 1) << "the removed listener was not dropped after the throw";
  EXPECT_EQ(e.ListenerCount(), 3u);

  calls.clear();
  EXPECT_THROW(e.Invoke(2), std::runtime_error);  // from the nested call
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "first20"}));

  calls.clear();
  e.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first3", "thrower3", "last3"}));
  e.RemoveAllListeners();
  EXPECT_EQ(e.ListenerCount(), 0u);
}

// An event that outlives every Runtime (a process-wide one): a connection
// takes its listener off when it goes, is reset or is assigned over; a
// listener whose owner has gone is not called, and its entry goes with the
// connection even if the event never fires again.
TEST(ConnectionTest, TakesItsListenerOffAnEventThatOutlivesTheRuntime) {
  engine::Event<int> processWide;
  std::vector<std::string> calls;
  auto token = std::make_shared<int>(0);
  {
    Harness h;
    Object* o = Object::Create("owner");
    auto* owner = o->AddComponent<Owner>();
    engine::Connection kept(processWide, *owner, [&, token](int v) { calls.push_back(Tag("kept", v)); });
    engine::Connection moved(processWide, *owner, [&](int v) { calls.push_back(Tag("moved", v)); });
    engine::Connection over(processWide, *owner, [&](int v) { calls.push_back(Tag("over", v)); });
    EXPECT_EQ(processWide.ListenerCount(), 3u);
    processWide.Invoke(1);

    engine::Connection target = std::move(moved);  // still one listener, now held by `target`
    EXPECT_FALSE(moved.Connected());
    over = engine::Connection();  // assigning over removes it
    EXPECT_EQ(processWide.ListenerCount(), 2u);
    processWide.Invoke(2);

    target.Reset();
    target.Reset();  // a second reset removes nothing more
    EXPECT_EQ(processWide.ListenerCount(), 1u);

    h.Rt().DestroyImmediate(o);  // the owner goes first: its listener stays on the event
    EXPECT_EQ(processWide.ListenerCount(), 0u);
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1) << "the connection left its listener on the event";
  processWide.Invoke(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept1", "moved1", "over1", "kept2", "moved2"}));
}

}  // namespace
