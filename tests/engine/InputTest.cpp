#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

using engine::Input;

namespace {

std::vector<int> Of(std::span<const int> keys) { return {keys.begin(), keys.end()}; }

// A key is held from its press to its release; each shows for the frame it
// came in; a release of a key that is not held is nothing.
TEST(InputTest, KeysAreHeldFromPressToRelease) {
  Input::Reset();
  Input::BeginFrame();
  Input::OnKeyPress('w');
  Input::OnKeyPress(Input::Key::Left);
  EXPECT_TRUE(Input::KeyDown('w'));
  EXPECT_TRUE(Input::KeyHeld('w'));
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyDown('w'));
  EXPECT_TRUE(Input::KeyHeld('w'));
  Input::OnKeyRelease('w');
  Input::OnKeyRelease('q');  // never pressed
  EXPECT_FALSE(Input::KeyHeld('w'));
  EXPECT_TRUE(Input::KeyHeld(Input::Key::Left));
  EXPECT_EQ(Of(Input::KeysUp()), std::vector<int>{'w'});
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeysUp().empty());

  // Seventeen held keys: the last is dropped, and releasing one frees room.
  Input::Reset();
  for (int k = 0; k < 17; ++k) Input::OnKeyPress('a' + k);
  EXPECT_TRUE(Input::KeyHeld('a' + 15));
  EXPECT_FALSE(Input::KeyHeld('a' + 16));
  Input::OnKeyRelease('a');
  Input::OnKeyPress('a' + 16);
  EXPECT_TRUE(Input::KeyHeld('a' + 16));
  Input::Reset();
}

TEST(InputTest, TheStickStaysWithinItsRangeUntilMovedOrReset) {
  Input::Reset();
  Input::OnStickMove({0.5f, -3});
  EXPECT_EQ(Input::Stick(), engine::Vec2(0.5f, -1));
  Input::BeginFrame();
  EXPECT_EQ(Input::Stick(), engine::Vec2(0.5f, -1)) << "a state, not an event";
  Input::Reset();
  EXPECT_EQ(Input::Stick(), engine::Vec2(0));
}

}  // namespace
