#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

// The primary pointer (mouse or first touch) and a few keys, as of this
// frame. Positions are in screen pixels from the bottom-left corner, y up.
// The application shell feeds it from window events; tests drive it directly.
class Input {
 public:
  static bool PointerDown();      // went down this frame
  static bool PointerHeld();      // is down now
  static bool PointerUp();        // was released this frame
  static Vec2 PointerPosition();  // last known position
  static bool KeyDown(int keycode);  // pressed this frame (SDL key codes)
  static std::span<const int> KeysDown();  // every key pressed this frame, in order (at most 16)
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
  static void OnWheel(float notches);
  static void Reset();
};

}  // namespace engine
