#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/RuntimeEvent.h"

namespace Vey {

// The coins the player has banked over every level, kept in the secure
// store under "coin_total" (0 when absent; the store must be initialised).
// Nothing here writes the store to disk.
class Coins {
 public:
  static constexpr std::string_view PrefsCoinTotal = "coin_total";

  static int64_t Total();
  // Adds `amount` (nothing for 0 or less) and returns the new total.
  static int64_t Add(int64_t amount);

  // Raised by Add with the new total.
  inline static engine::RuntimeEvent<int64_t> OnChanged;
};

}  // namespace Vey
