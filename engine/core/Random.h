#pragma once
#include <cstdint>

namespace engine {

// The game's seedable random generator (xoshiro128**). Headless runs and
// tests seed it to play the same way every time.
//
// Every Runtime has a generator of its own (PerRuntime): the calls draw from
// and seed the current Runtime's, so games run side by side on one thread
// each draw as they would alone. A new Runtime's generator draws as if
// seeded with 1. With no Runtime running every call throws std::logic_error.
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
};

}  // namespace engine
