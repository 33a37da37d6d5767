#pragma once
#include <cstdint>

namespace Ombrel {

class CoinCounter;

// The coins of a main level: those of its opened chests (the player's once
// the level is complete) and how many of them have reached the player.
// Counts only; allocates nothing.
class LevelCoins {
 public:
  // A chest with `coins` coins was opened (a negative count adds none).
  void Opened(int coins);
  // One coin reached the player.
  void Collected() { ++collected_; }
  int64_t Level() const { return level_; }
  int64_t CollectedCount() const { return collected_; }
  // The counter shows the banked total plus the coins collected so far (only
  // the banked total once the level's coins are banked); nothing without a
  // counter or before the store is open.
  void Show(CoinCounter* counter, bool banked) const;

 private:
  int64_t level_ = 0;
  int64_t collected_ = 0;
};

}  // namespace Ombrel
