/*
 * Reads and writes the stored coin balance through Preferences and derives the displayed balance
 * by taking off the coins that running counts still hold back.
 */
#include "services/CoinManager.h"

#include <nlohmann/json.hpp>

#include "services/Preferences.h"

namespace Tarquel {

int32_t CoinManager::StoredTotalCoins() const { return Preferences(*this).GetInt(PPK_TOTALCOINS, initialCoins); }

int32_t CoinManager::TotalCoins() const { return platform::SaturateToInt32(StoredTotalCoins() - heldTotalCoins_); }

void CoinManager::AddTotalCoins(int32_t amount) {
  Preferences(*this).SetInt(PPK_TOTALCOINS, platform::SaturatingAdd(StoredTotalCoins(), amount));
}

void CoinManager::RemoveTotalCoins(int32_t amount) {
  // Widened to 64 bits before the negation, since the negative of the smallest int32_t does not
  // fit in 32 bits.
  Preferences(*this).SetInt(PPK_TOTALCOINS, platform::SaturatingAdd(StoredTotalCoins(), -int64_t{amount}));
}

void CoinManager::SetTotalCoins(int32_t amount) {
  Preferences(*this).SetInt(PPK_TOTALCOINS, platform::SaturateToInt32(amount + heldTotalCoins_));
}

int64_t CoinManager::CommitTotalCoins(int64_t amount) {
  const int32_t before = StoredTotalCoins();
  const int32_t after = platform::SaturatingAdd(before, amount);
  Preferences(*this).SetInt(PPK_TOTALCOINS, after);
  // With 2147483640 stored, committing 20 stops at 2147483647 and holds back 7, so revealing the
  // returned amount cancels the hold exactly.
  const int64_t added = int64_t{after} - before;
  heldTotalCoins_ += added;
  return added;
}

void CoinManager::WriteReport(nlohmann::json& state) const {
  state["totalCoins"] = TotalCoins();
  state["collectedCoins"] = CollectedCoins();
}

}  // namespace Tarquel
