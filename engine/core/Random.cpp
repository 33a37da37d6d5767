/*
 * Expands a 64-bit seed into four 32-bit state words and steps them once per draw. Value and both
 * Range forms take their bits from NextU32, so one extra draw shifts every later result.
 */
#include "engine/core/Random.h"

#include <array>

#include "engine/core/PerRuntime.h"

namespace engine {
namespace {
using Words = std::array<uint32_t, 4>;

constexpr uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
constexpr Words Seeded(uint64_t seed) {
  const uint64_t a = SplitMix(seed), b = SplitMix(seed);
  Words s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
          static_cast<uint32_t>(b >> 32)};
  // An all-zero state would stay zero through the xors, shifts and rotates of NextU32, so one bit
  // is forced.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  return s;
}
// One Runtime's generator.
struct Generator {
  Words s = Seeded(1);
};
const PerRuntime<Generator> perRuntime;

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) { perRuntime.Get().s = Seeded(seed); }

uint32_t Random::NextU32() {
  Words& s = perRuntime.Get().s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

// 24 bits fit a float exactly, and 0xFFFFFF / 0xFFFFFF is 1, so both ends can occur.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return max <= min ? min : min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first: -2000000000 to 2000000000 spans 4000000000, which overflows int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

}  // namespace engine
