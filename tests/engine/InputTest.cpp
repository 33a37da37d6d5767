#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using engine::Input;

namespace {

std::vector<int> Of(std::span<const int> keys) { return {keys.begin(), keys.end()}; }

// A key is held from its press to its release; each shows for the frame it
// came in; a release of a key that is not held is nothing.
TEST(InputTest, KeysAreHeldFromPressToRelease) {
  const engine::Runtime rt;  // whose input is fed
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
}

TEST(InputTest, TheStickStaysWithinItsRangeUntilMovedOrReset) {
  const engine::Runtime rt;
  Input::OnStickMove({0.5f, -3});
  EXPECT_EQ(Input::Stick(), engine::Vec2(0.5f, -1));
  Input::BeginFrame();
  EXPECT_EQ(Input::Stick(), engine::Vec2(0.5f, -1)) << "a state, not an event";
  Input::Reset();
  EXPECT_EQ(Input::Stick(), engine::Vec2(0));
}

// Each Runtime has an input of its own: what is fed while one is current
// reaches only it, and a Runtime that goes takes its input with it.
TEST(InputTest, EachRuntimeSeesOnlyWhatWasFedToIt) {
  engine::Runtime a;
  auto b = std::make_unique<engine::Runtime>();
  {
    const engine::CurrentRuntime current(a);
    Input::OnPointerPress({10, 20});
    Input::OnKeyPress('w');
  }
  Input::OnStickMove({1, 0});  // b, the newest, is current
  Input::OnKeyPress('q');
  {
    const engine::CurrentRuntime current(a);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(Of(Input::KeysDown()), std::vector<int>{'w'});
    EXPECT_EQ(Input::Stick(), engine::Vec2(0));
  }
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Of(Input::KeysDown()), std::vector<int>{'q'});
  EXPECT_EQ(Input::Stick(), engine::Vec2(1, 0));
  b.reset();  // a is current again, its input as it was
  EXPECT_TRUE(Input::KeyHeld('w'));
  EXPECT_FALSE(Input::KeyHeld('q'));
  const engine::Runtime fresh;
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(Input::KeysDown().empty());
}

TEST(InputTest, WithoutARuntimeNothingIsHeldAndNothingCanBeFed) {
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_FALSE(Input::KeyHeld('w'));
  EXPECT_TRUE(Input::KeysDown().empty());
  EXPECT_EQ(Input::WheelDelta(), 0);
  EXPECT_THROW(Input::OnPointerPress({1, 1}), std::logic_error);
  EXPECT_THROW(Input::BeginFrame(), std::logic_error);
}

}  // namespace
