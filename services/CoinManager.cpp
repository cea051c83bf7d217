#include "services/CoinManager.h"

#include <nlohmann/json.hpp>

#include "services/Preferences.h"

namespace Tarquel {

int32_t CoinManager::StoredTotalCoins() const { return Preferences(*this).GetInt(PPK_TOTALCOINS, initialCoins); }

int32_t CoinManager::TotalCoins() const { return StoredTotalCoins() - heldTotalCoins_; }

void CoinManager::AddTotalCoins(int32_t amount) {
  Preferences(*this).SetInt(PPK_TOTALCOINS, StoredTotalCoins() + amount);
}

void CoinManager::RemoveTotalCoins(int32_t amount) {
  Preferences(*this).SetInt(PPK_TOTALCOINS, StoredTotalCoins() - amount);
}

void CoinManager::SetTotalCoins(int32_t amount) { Preferences(*this).SetInt(PPK_TOTALCOINS, amount + heldTotalCoins_); }

void CoinManager::CommitTotalCoins(int32_t amount) {
  Preferences(*this).SetInt(PPK_TOTALCOINS, StoredTotalCoins() + amount);
  heldTotalCoins_ += amount;
}

void CoinManager::WriteReport(nlohmann::json& state) const {
  state["totalCoins"] = TotalCoins();
  state["collectedCoins"] = CollectedCoins();
}

}  // namespace Tarquel
