#pragma once
#include <string>
#include <string_view>

namespace Vey {

// Which first-time hints the player has been shown, kept in the secure
// store as "hint_seen_<id>" (true once seen; the store must be initialised).
// Nothing here writes the store to disk.
class Hints {
 public:
  static bool IsSeen(std::string_view id);
  static void MarkSeen(std::string_view id);
  static std::string Key(std::string_view id);
};

}  // namespace Vey
