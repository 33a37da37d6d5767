/*
 * Turns pointer, key, stick and wheel events into state that can be polled, one State per Runtime.
 * The feeding calls write through Fed, which makes the State on first use, while the queries go
 * through Read and fall back to an empty one. BeginFrame has to come before a frame's events,
 * since it clears the one-frame edges and the wheel total but keeps what is held.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/PerRuntime.h"

namespace engine {
namespace {
constexpr int kMaxKeys = 16;
struct Keys {
  int codes[kMaxKeys] = {};
  int count = 0;
};
// Everything one Runtime's input holds.
struct State {
  bool down = false, held = false, up = false;
  Vec2 pos{0, 0};
  Keys pressed, released, heldKeys;
  Vec2 stick{0, 0};
  float wheel = 0;
};
const PerRuntime<State> perRuntime;
const State nothing{};

bool Has(const Keys& k, int code) { return std::find(k.codes, k.codes + k.count, code) != k.codes + k.count; }
void Add(Keys& k, int code) {
  if (k.count < kMaxKeys) k.codes[k.count++] = code;
}
void Remove(Keys& k, int code) {
  // std::remove only shifts the kept codes forward, so the count has to be cut to the new end.
  int* end = std::remove(k.codes, k.codes + k.count, code);
  k.count = static_cast<int>(end - k.codes);
}
// What the current Runtime's input holds; nothing before it was first fed.
const State& Read() {
  const State* s = perRuntime.Find();
  return s ? *s : nothing;
}
State& Fed() { return perRuntime.Get(); }
std::span<const int> Span(const Keys& k) { return {k.codes, static_cast<size_t>(k.count)}; }
}  // namespace

bool Input::PointerDown() { return Read().down; }
bool Input::PointerHeld() { return Read().held; }
bool Input::PointerUp() { return Read().up; }
Vec2 Input::PointerPosition() { return Read().pos; }
bool Input::KeyDown(int keycode) { return Has(Read().pressed, keycode); }
bool Input::KeyHeld(int keycode) { return Has(Read().heldKeys, keycode); }
std::span<const int> Input::KeysDown() { return Span(Read().pressed); }
std::span<const int> Input::KeysUp() { return Span(Read().released); }
Vec2 Input::Stick() { return Read().stick; }
float Input::WheelDelta() { return Read().wheel; }

void Input::BeginFrame() {
  State& g = Fed();
  g.down = false;
  g.up = false;
  // Old codes stay in the array; Has and Span look no further than count.
  g.pressed.count = 0;
  g.released.count = 0;
  g.wheel = 0;
}
void Input::OnPointerPress(Vec2 pos) {
  State& g = Fed();
  g.pos = pos;
  // A second press without a release moves the pointer but raises no new down edge.
  if (!g.held) g.down = true;
  g.held = true;
}
void Input::OnPointerMove(Vec2 pos) { Fed().pos = pos; }
void Input::OnPointerRelease(Vec2 pos) {
  State& g = Fed();
  g.pos = pos;
  if (g.held) g.up = true;
  g.held = false;
}
void Input::OnKeyPress(int keycode) {
  State& g = Fed();
  Add(g.pressed, keycode);
  // A repeated press is listed in pressed again, but the key is held once.
  if (!Has(g.heldKeys, keycode)) Add(g.heldKeys, keycode);
}
void Input::OnKeyRelease(int keycode) {
  State& g = Fed();
  // A key that was never recorded as held, such as a 17th one, reports no release either.
  if (!Has(g.heldKeys, keycode)) return;
  Remove(g.heldKeys, keycode);
  Add(g.released, keycode);
}
void Input::OnStickMove(Vec2 position) { Fed().stick = glm::clamp(position, Vec2(-1), Vec2(1)); }
void Input::OnWheel(float notches) { Fed().wheel += notches; }
void Input::Reset() { Fed() = State{}; }

}  // namespace engine
