#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

// The primary pointer (mouse or first touch), the keys and one stick, as of
// this frame. Positions are in screen pixels from the bottom-left corner, y
// up. Key codes are SDL's key codes (the letters are their lower-case
// characters); Key names the others callers use. The application shell
// feeds it from window and controller events; tests drive it directly. At
// most 16 keys are held, pressed or released at a time; more are dropped.
//
// Every Runtime has an input of its own (PerRuntime): the calls read and
// feed the current Runtime's, so games run side by side on one thread each
// see only what was fed to them, and a new Runtime starts with nothing held.
// With no Runtime running the reads see nothing held and feeding throws
// std::logic_error.
class Input {
 public:
  struct Key {
    static constexpr int Return = 13;
    static constexpr int Escape = 27;
    static constexpr int F11 = 0x40000044;
    static constexpr int Right = 0x4000004F;
    static constexpr int Left = 0x40000050;
    static constexpr int Down = 0x40000051;
    static constexpr int Up = 0x40000052;
    static constexpr int Back = 0x4000010E;  // a phone's back button
  };

  static bool PointerDown();      // went down this frame
  static bool PointerHeld();      // is down now
  static bool PointerUp();        // was released this frame
  static Vec2 PointerPosition();  // last known position
  static bool KeyDown(int keycode);  // pressed this frame (SDL key codes)
  static bool KeyHeld(int keycode);  // is down now
  static std::span<const int> KeysDown();  // every key pressed this frame, in order
  static std::span<const int> KeysUp();    // every key released this frame, in order
  // A controller's stick: each axis in [-1, 1], x right, y up; (0, 0) at rest
  // or without one.
  static Vec2 Stick();
  // The mouse wheel's turn this frame, in notches: positive away from the
  // user (scrolls up), 0 without a turn.
  static float WheelDelta();

  // --- feeding (shell and tests) ---
  // Clears the this-frame flags; call before the frame's events.
  static void BeginFrame();
  static void OnPointerPress(Vec2 pos);
  static void OnPointerMove(Vec2 pos);
  static void OnPointerRelease(Vec2 pos);
  static void OnKeyPress(int keycode);
  static void OnKeyRelease(int keycode);
  static void OnStickMove(Vec2 position);  // clamped to [-1, 1] each way
  static void OnWheel(float notches);
  // As new: nothing held, the stick at rest, the pointer at (0, 0).
  static void Reset();
};

}  // namespace engine
