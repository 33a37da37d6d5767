#include "engine/core/PassList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Member {
  std::string name;
};

// What a pass may do to its own list: a member removed during the pass is
// skipped at once, one added waits for the next pass, and the order of the
// rest stays the order they were added in.
TEST(PassList, APassSeesItsMembersAsTheyWereWhenItBegan) {
  Member a{"a"}, b{"b"}, c{"c"}, d{"d"};
  engine::PassList<Member> list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  list.Add(&a);  // once only
  EXPECT_EQ(list.Count(), 3u);

  std::string seen;
  list.ForEach([&](Member& m) {
    seen += m.name;
    if (&m == &a) {
      list.Remove(&b);  // later in this pass: skipped
      list.Add(&d);     // joins at the next pass
    }
  });
  EXPECT_EQ(seen, "ac");
  EXPECT_EQ(list.Count(), 3u);

  seen.clear();
  list.ForEach([&](Member& m) {
    seen += m.name;
    if (&m == &c) list.Remove(&a);  // already passed: dropped after the pass
  });
  EXPECT_EQ(seen, "acd");
  seen.clear();
  list.ForEach([&](Member& m) { seen += m.name; });
  EXPECT_EQ(seen, "cd");
  list.Remove(&b);  // not a member: nothing
  EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
