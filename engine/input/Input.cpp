#include "engine/input/Input.h"

namespace engine {
namespace {
constexpr int kMaxKeys = 16;
struct InputState {
  bool down = false, held = false, up = false;
  Vec2 pos{0, 0};
  int keys[kMaxKeys] = {};
  int keyCount = 0;
  float wheel = 0;
};
InputState g;
}  // namespace

bool Input::PointerDown() { return g.down; }
bool Input::PointerHeld() { return g.held; }
bool Input::PointerUp() { return g.up; }
Vec2 Input::PointerPosition() { return g.pos; }
bool Input::KeyDown(int keycode) {
  for (int i = 0; i < g.keyCount; ++i)
    if (g.keys[i] == keycode) return true;
  return false;
}

float Input::WheelDelta() { return g.wheel; }

std::span<const int> Input::KeysDown() { return {g.keys, static_cast<size_t>(g.keyCount)}; }

void Input::BeginFrame() {
  g.down = false;
  g.up = false;
  g.keyCount = 0;
  g.wheel = 0;
}
void Input::OnPointerPress(Vec2 pos) {
  g.pos = pos;
  if (!g.held) g.down = true;
  g.held = true;
}
void Input::OnPointerMove(Vec2 pos) { g.pos = pos; }
void Input::OnPointerRelease(Vec2 pos) {
  g.pos = pos;
  if (g.held) g.up = true;
  g.held = false;
}
void Input::OnKeyPress(int keycode) {
  if (g.keyCount < kMaxKeys) g.keys[g.keyCount++] = keycode;
}
void Input::OnWheel(float notches) { g.wheel += notches; }
void Input::Reset() { g = InputState{}; }

}  // namespace engine
