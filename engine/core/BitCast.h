#pragma once
#include <type_traits>

namespace engine {

// std::bit_cast, for standard libraries that lack it: the bytes of `from`
// as a `To` of the same size, unchanged (a NaN keeps its payload).
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace engine
