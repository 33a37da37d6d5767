/*
 * Maps level progress onto entries of the secure store; every read and write goes through a name
 * built by Key, and no progress is held in memory here. Complete reads the old best, stores what
 * improved and raises its events in a fixed order, with OnGainScore raised before the highest
 * completed level is stored.
 */
#include "progression/Level.h"

#include "progression/SecurePrefs.h"

namespace Vey {

using Mirel::SecurePrefs;

std::string Level::Key(std::string_view type, std::string_view subKey) {
  std::string key = "level_";
  key += type;
  if (!subKey.empty()) {
    key += '_';
    key += subKey;
  }
  return key;
}

int64_t Level::GetSelected(std::string_view type) {
  const std::string key = Key(type);
  const int64_t level = SecurePrefs::GetLong(key);
  if (level != 0) return level;
  return SecurePrefs::AddLong(key, 1);
}

int64_t Level::GetCompletedLevels(std::string_view type) { return SecurePrefs::GetLong(Key(type, "completed")); }

void Level::Select(std::string_view type, int64_t level) { SecurePrefs::SetLong(Key(type), level); }

float Level::GetScore(std::string_view type, int64_t level) {
  return SecurePrefs::GetFloat(Key(type, std::to_string(level)));
}

void Level::Complete(std::string_view type, int64_t level, float score, float time) {
  const std::string typeText(type);
  const std::string scoreKey = Key(type, std::to_string(level));
  // Read before the write below, because both the gain and the unlock test need the old best.
  const float previousBest = SecurePrefs::GetFloat(scoreKey);
  if (score > previousBest) {
    SecurePrefs::SetFloat(scoreKey, score);
    OnGainScore.Invoke(typeText, score - previousBest);
  }
  // The stored number never goes down here: finishing level 3 when 7 is stored writes nothing.
  if (GetCompletedLevels(type) < level) SecurePrefs::SetLong(Key(type, "completed"), level);
  if (previousBest == 0.0f) OnUnlockLevel.Invoke(typeText, level + 1);
  OnComplete.Invoke(typeText, level, score, time);
}

}  // namespace Vey
