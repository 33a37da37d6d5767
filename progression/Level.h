#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/RuntimeEvent.h"

namespace Vey {

// The player's progress through numbered levels (from 1), per level type,
// kept in the secure store (which must be initialised):
//   "level_<type>"            the selected level (reads 1 when absent, and stores it)
//   "level_<type>_completed"  the highest level completed (0 when absent)
//   "level_<type>_<n>"        the best score of level n (0 when absent)
// Nothing here writes the store to disk.
class Level {
 public:
  static constexpr std::string_view Main = "main";

  // Raised by Complete: a score that beats the stored best (type, gain over
  // the old best); a completion whose old best was exactly 0 (type, level + 1);
  // every completion (type, level, score, time). Listeners run in the order added.
  inline static engine::RuntimeEvent<const std::string&, float> OnGainScore;
  inline static engine::RuntimeEvent<const std::string&, int64_t> OnUnlockLevel;
  inline static engine::RuntimeEvent<const std::string&, int64_t, float, float> OnComplete;

  static int64_t SelectedLevel() { return GetSelected(Main); }
  static int64_t CompletedLevels() { return GetCompletedLevels(Main); }
  static int64_t GetSelected(std::string_view type);
  static int64_t GetCompletedLevels(std::string_view type);
  static void Select(int64_t level) { Select(Main, level); }
  static void Select(std::string_view type, int64_t level);
  static float GetScore(int64_t level) { return GetScore(Main, level); }
  static float GetScore(std::string_view type, int64_t level);
  static void Complete(int64_t level, float score, float time) { Complete(Main, level, score, time); }
  static void Complete(std::string_view type, int64_t level, float score, float time);

  // "level_" + type, then "_" + subKey when subKey is not empty.
  static std::string Key(std::string_view type, std::string_view subKey = {});
};

}  // namespace Vey
