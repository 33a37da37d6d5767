/*
 * Keeps the banked coin total in the secure store and announces an increase once it has been
 * stored.
 */
#include "progression/Coins.h"

#include "progression/SecurePrefs.h"

namespace Vey {

int64_t Coins::Total() { return Mirel::SecurePrefs::GetLong(PrefsCoinTotal); }

int64_t Coins::Add(int64_t amount) {
  if (amount <= 0) return Total();
  const int64_t total = Mirel::SecurePrefs::AddLong(PrefsCoinTotal, amount);
  OnChanged.Invoke(total);
  return total;
}

}  // namespace Vey
