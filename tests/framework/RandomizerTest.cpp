/*
 * Checks a weighted random picker and a grid whose slots are retained at random and released
 * again. Tests that draw first make a Runtime, because the generator belongs to it, and seed it
 * where the outcome depends on the sequence. The picker is tested through its shares, its
 * repeatability and its running total; the grid through the lists of free and used slots, pattern
 * stamping and bounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "framework/Blueprint.h"
#include "framework/Randomizer.h"

using Mirel::Blueprint;
using Mirel::Randomizer;

namespace {

TEST(Randomizer, PicksInProportionToWeightAndNeverAWeightOfZero) {
  const engine::Runtime rt;  // whose generator it draws from
  engine::Random::Seed(7);
  Randomizer<std::string> r;
  r.AddItem({"B", 3});
  r.AddItem({"never", 0});
  r.AddItem({"A", 1});
  // Added with weights 3, 0, 1, so the ascending order can't come from insertion order.
  ASSERT_EQ(r.Items().front().data, "never");  // ascending weight
  EXPECT_EQ(r.Items().back().data, "B");
  int a = 0, b = 0;
  for (int i = 0; i < 40000; ++i) {
    const auto pick = r.Get();
    ASSERT_TRUE(pick.has_value());
    ASSERT_NE(*pick, "never");
    (*pick == "A" ? a : b)++;
  }
  // Weights 3 and 1 give about 30000 "B" and 10000 "A". The ratio's standard deviation is near
  // 0.035, so 0.15 leaves over four deviations of room.
  EXPECT_NEAR(static_cast<double>(b) / a, 3.0, 0.15);
}

TEST(Randomizer, SameSeedSamePicks) {
  const engine::Runtime rt;
  Randomizer<int> r;
  for (int i = 1; i <= 5; ++i) r.AddItem({i, static_cast<float>(i)});
  // Dereferencing each pick needs a positive total weight, here 1+2+3+4+5 = 15.
  auto draw = [&] {
    std::string s;
    for (int i = 0; i < 32; ++i) s += std::to_string(*r.Get());
    return s;
  };
  engine::Random::Seed(42);
  const std::string first = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(draw(), first);
}

TEST(Randomizer, EmptyOrRemovedGivesNoneAndBadWeightsAreRefused) {
  const engine::Runtime rt;
  Randomizer<int> r;
  EXPECT_EQ(r.Get(), std::nullopt);
  r.AddItem({1, 0.1f});
  r.RemoveItem(1);
  EXPECT_EQ(r.Get(), std::nullopt);
  // Sums that do not cancel exactly in float still end at 0 once emptied.
  r.AddItem({1, 0.1f});
  r.AddItem({2, 0.2f});
  r.AddItem({3, 0.7f});
  r.RemoveItem(2);
  r.RemoveItem(1);
  r.RemoveItem(99);  // absent: nothing happens
  EXPECT_FLOAT_EQ(r.TotalWeight(), 0.7f);
  r.RemoveItem(3);
  // Compared exactly, unlike the 0.7 above, so even a tiny rounding residue fails.
  EXPECT_EQ(r.TotalWeight(), 0.0f);
  EXPECT_EQ(r.Get(), std::nullopt);
  // Only weights of 0: none, like an empty list.
  r.AddItem({4, 0});
  EXPECT_EQ(r.Get(), std::nullopt);
  EXPECT_THROW(r.AddItem({5, -1}), std::invalid_argument);
  // NaN compares false with everything, so a check for weight < 0 alone would let it in.
  EXPECT_THROW(r.AddItem({5, NAN}), std::invalid_argument);
  EXPECT_THROW(r.AddItem({5, INFINITY}), std::invalid_argument);
}

TEST(Blueprint, RetainsEverySlotOnceThenFailsAndReleasesInRetainOrder) {
  const engine::Runtime rt;
  engine::Random::Seed(3);
  Blueprint<int> bp(3, 2);
  std::set<std::pair<int, int>> seen;
  // Holds addresses, so the comparison after release checks the identity and sequence of the
  // slots, not their contents.
  std::vector<Blueprint<int>::Slot*> order;
  for (int i = 0; i < 6; ++i) {
    auto& s = bp.RetainRandomSlot();
    EXPECT_EQ(&bp.Get(s.x, s.y), &s);  // a slot knows its own address
    seen.insert({s.x, s.y});
    order.push_back(&s);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_TRUE(bp.AvailableSlots().empty());
  EXPECT_THROW(bp.RetainRandomSlot(), std::out_of_range);
  bp.ReleaseAllSlots();
  EXPECT_EQ(bp.AvailableSlots(), order);
  EXPECT_TRUE(bp.UsedSlots().empty());
}

TEST(Blueprint, ClearEmptiesAndEnablesAndAPatternStampsFromTheCorner) {
  const engine::Runtime rt;
  Blueprint<char> bp(3, 2);
  bp.Set(1, 1, 'x', false);
  // Leaves one slot in use, so the count of 6 after Clear shows that it was freed too.
  bp.RetainRandomSlot();
  bp.Clear();
  EXPECT_TRUE(bp.Get(1, 1).enabled);
  EXPECT_FALSE(bp.Get(1, 1).data.has_value());
  EXPECT_EQ(bp.AvailableSlots().size(), 6u);

  struct Diagonal : Blueprint<char>::IPattern {
    int w, h;
    Diagonal(int w_, int h_) : w(w_), h(h_) {}
    int GetSizeX() const override { return w; }
    int GetSizeY() const override { return h; }
    char GetData(int x, int y) const override { return x == y ? '\\' : '.'; }
  };
  bp.Set(0, 0, 'q', false);
  bp.ApplyPattern(Diagonal(2, 2));
  EXPECT_EQ(bp.Get(0, 0).data, '\\');
  EXPECT_TRUE(bp.Get(0, 0).enabled);
  EXPECT_EQ(bp.Get(1, 0).data, '.');
  EXPECT_FALSE(bp.Get(2, 1).data.has_value());  // outside the pattern
  // Too large: refused before anything is written.
  bp.Set(0, 0, 'q', false);
  // Only the fourth column falls outside; a write made before the size check would have replaced
  // the 'q'.
  EXPECT_THROW(bp.ApplyPattern(Diagonal(4, 1)), std::out_of_range);
  EXPECT_EQ(bp.Get(0, 0).data, 'q');
}

TEST(Blueprint, AddressesOutsideTheGridAreIndexErrors) {
  Blueprint<int> bp(3, 2);
  // Each pair breaks one bound. A check on a flat index x + y * 3 would accept (3, 0) as 3, which
  // is slot (0, 1).
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
    EXPECT_THROW(bp.Get(x, y), std::out_of_range) << x << "," << y;
    EXPECT_THROW(bp.Set(x, y, 1, true), std::out_of_range) << x << "," << y;
  }
}

}  // namespace
