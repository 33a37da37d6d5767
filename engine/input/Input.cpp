#include "engine/input/Input.h"

#include <algorithm>

namespace engine {
namespace {
using Keys = Input::State::Keys;
bool Has(const Keys& k, int code) { return std::find(k.codes, k.codes + k.count, code) != k.codes + k.count; }
void Add(Keys& k, int code) {
  if (k.count < Input::State::MaxKeys) k.codes[k.count++] = code;
}
void Remove(Keys& k, int code) {
  int* end = std::remove(k.codes, k.codes + k.count, code);
  k.count = static_cast<int>(end - k.codes);
}
Input::State g;
}  // namespace

bool Input::PointerDown() { return g.down; }
bool Input::PointerHeld() { return g.held; }
bool Input::PointerUp() { return g.up; }
Vec2 Input::PointerPosition() { return g.pos; }
bool Input::KeyDown(int keycode) { return Has(g.pressed, keycode); }
bool Input::KeyHeld(int keycode) { return Has(g.heldKeys, keycode); }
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
  Add(g.pressed, keycode);
  if (!Has(g.heldKeys, keycode)) Add(g.heldKeys, keycode);
}
void Input::OnKeyRelease(int keycode) {
  if (!Has(g.heldKeys, keycode)) return;
  Remove(g.heldKeys, keycode);
  Add(g.released, keycode);
}
void Input::OnStickMove(Vec2 position) { g.stick = glm::clamp(position, Vec2(-1), Vec2(1)); }
void Input::OnWheel(float notches) { g.wheel += notches; }
void Input::Reset() { g = State{}; }
Input::State Input::Save() { return g; }
void Input::Restore(const State& state) { g = state; }

}  // namespace engine
