/*
 * Turns this level's coin tallies into the figure on the screen counter, adding collected coins to
 * the stored total until they are banked.
 */
#include "game/LevelCoins.h"

#include <algorithm>

#include "presentation/CoinCounter.h"
#include "progression/Coins.h"
#include "progression/SecurePrefs.h"

namespace Ombrel {

void LevelCoins::Opened(int coins) { level_ += std::max(coins, 0); }

void LevelCoins::Show(CoinCounter* counter, bool banked) const {
  if (!counter || !Mirel::SecurePrefs::IsInitialized()) return;
  counter->SetValue(Vey::Coins::Total() + (banked ? 0 : collected_));
}

}  // namespace Ombrel
