#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

namespace Ombrel {

// What a session ends with, for recordings and replays to compare.
//
// `hash` is a 64-bit FNV-1a over every Items::Actor of every loaded scene,
// in scene and tree order (inactive ones too): its object's name and active
// flag, its world position and rotation (IEEE bit patterns, -0 read as 0)
// and its health (current and base, when it has one). Two runs with the same
// input hash the same exactly when every actor ends in the same pose and health.
// `outcome` sums up the game for people: the level, the alarm and the player.
struct SessionState {
  uint64_t hash = 0;
  std::string outcome;

  static SessionState Capture(const engine::Runtime& rt);
  // The hash as 16 lowercase hex digits.
  std::string HashHex() const;
  static std::string Hex(uint64_t hash);
};

}  // namespace Ombrel
