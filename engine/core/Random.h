#pragma once
#include <cstdint>

namespace engine {

// The game's one seedable random generator (xoshiro128**). Headless runs and
// tests seed it to play the same way every time.
class Random {
 public:
  static void Seed(uint64_t seed);
  static uint32_t NextU32();
  // Uniform in [0, 1].
  static float Value();
  // Uniform in [min, max] (floats) or [min, max) (integers, as in most
  // engines); max <= min gives min.
  static float Range(float min, float max);
  static int Range(int min, int max);

  // The generator's state, as a value: a program that runs several games
  // side by side on one thread keeps each one's (Save) and puts it back for
  // that game's frames (Restore), so each draws as it would alone.
  struct State {
    uint32_t s[4];
  };
  static State Save();
  static void Restore(const State& state);
};

}  // namespace engine
