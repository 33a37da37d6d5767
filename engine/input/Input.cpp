#include "engine/input/Input.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kMaxKeys = 16;
struct Keys {
  int codes[kMaxKeys] = {};
  int count = 0;
  bool Has(int code) const { return std::find(codes, codes + count, code) != codes + count; }
  void Add(int code) {
    if (count < kMaxKeys) codes[count++] = code;
  }
  void Remove(int code) {
    int* end = std::remove(codes, codes + count, code);
    count = static_cast<int>(end - codes);
  }
};
struct InputState {
  bool down = false, held = false, up = false;
  Vec2 pos{0, 0};
  Keys pressed, released, heldKeys;
  Vec2 stick{0, 0};
  float wheel = 0;
};
InputState g;
}  // namespace

bool Input::PointerDown() { return g.down; }
bool Input::PointerHeld() { return g.held; }
bool Input::PointerUp() { return g.up; }
Vec2 Input::PointerPosition() { return g.pos; }
bool Input::KeyDown(int keycode) { return g.pressed.Has(keycode); }
bool Input::KeyHeld(int keycode) { return g.heldKeys.Has(keycode); }
std::span<const int> Input::KeysDown() { return {g.pressed.codes, static_cast<size_t>(g.pressed.count)}; }
std::span<const int> Input::KeysUp() { return {g.released.codes, static_cast<size_t>(g.released.count)}; }
Vec2 Input::Stick() { return g.stick; }
float Input::WheelDelta() { return g.wheel; }

void Input::BeginFrame() {
  g.down = false;
  g.up = false;
  g.pressed.count = 0;
  g.released.count = 0;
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
  g.pressed.Add(keycode);
  if (!g.heldKeys.Has(keycode)) g.heldKeys.Add(keycode);
}
void Input::OnKeyRelease(int keycode) {
  if (!g.heldKeys.Has(keycode)) return;
  g.heldKeys.Remove(keycode);
  g.released.Add(keycode);
}
void Input::OnStickMove(Vec2 position) { g.stick = glm::clamp(position, Vec2(-1), Vec2(1)); }
void Input::OnWheel(float notches) { g.wheel += notches; }
void Input::Reset() { g = InputState{}; }

}  // namespace engine
