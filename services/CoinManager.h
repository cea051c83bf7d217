#pragma once
// The two coin balances: the persisted balance (TotalCoins) and the coins picked up in the current
// run (CollectedCoins, in memory only).
//
// Animated counts (RewardCoinManager) and crashes. A count changes a balance over half a second,
// and the screens must see every step of it. Writing each step to the store, as the frame-by-frame
// counter naturally would, leaves a mid-count balance in the store: a save taken during the count
// (another unit flushing the store, the application being suspended) persists a value that is
// neither the old balance nor the new one, and an application killed then loses or keeps coins at
// random. A second count on the same balance that reads its start value mid-way overwrites the
// first one's coins.
//
// So the stored balance is always the truth, and the count is only what the screens see:
// - a count commits its whole amount to the store when it is asked for (CommitTotalCoins), and the
//   reward service asks the store to write itself at the end of that frame, so the change reaches
//   the disk together with whatever the caller stored in the same step (an unlocked character, a
//   claimed day) or not at all;
// - the committed amount is held back from what TotalCoins reports (`heldTotalCoins_`), and the
//   count releases it step by step (RevealTotalCoins) until the screens see the stored value again.
// TotalCoins is therefore "stored balance minus coins still being counted", read from the store on
// every call. Several counts hold back their amounts side by side, so overlapping counts, and plain
// Add/Remove calls made while a count runs, all keep every coin. An application that ends during a
// count has already stored the final balance; the next run shows it without counting. The held-back
// amount is never persisted: it only describes the picture on screen.
//
// CollectedCoins follows the same scheme in memory, so overlapping counts on it keep every coin too.
// A new run (ResetCollectedCoins) drops the counts of the previous run's coins: they belong to a run
// that has ended, and the new one starts from zero.
//
// Balances may be driven to the limits of 32 bits from outside (the command line, a damaged store):
// every change stops at the limit instead of wrapping.
#include <cstdint>

#include "platform/core/Saturate.h"
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Tarquel {

class CoinManager : public platform::ComponentT<CoinManager> {
 public:
  /// Store key of the coin balance (an integer; may become negative).
  static constexpr const char* PPK_TOTALCOINS = "TOTALCOINS";

  /// The balance reported while none is stored.
  int32_t initialCoins = 0;

  /// The balance the screens show: the stored balance (initialCoins when absent) minus the coins of
  /// counts still running. Equal to the stored balance whenever no count runs.
  int32_t TotalCoins() const;
  /// The stored balance, counts included: what the player owns.
  int32_t StoredTotalCoins() const;
  /// Balance += amount, stored (not written to disk at once).
  void AddTotalCoins(int32_t amount);
  /// Balance -= amount, stored; no lower bound.
  void RemoveTotalCoins(int32_t amount);
  /// Makes `amount` the balance the screens show; coins of running counts still arrive on top.
  /// With no count running this simply stores `amount`.
  void SetTotalCoins(int32_t amount);

  /// Coins picked up in this run as the screens show them; never persisted.
  int32_t CollectedCoins() const { return platform::SaturateToInt32(collectedCoins_ - heldCollectedCoins_); }
  void AddCollectedCoins(int32_t amount) { collectedCoins_ = platform::SaturatingAdd(collectedCoins_, amount); }
  void RemoveCollectedCoins(int32_t amount) { collectedCoins_ = platform::SaturatingAdd(collectedCoins_, -int64_t{amount}); }
  /// As SetTotalCoins, for the coins of the run.
  void SetCollectedCoins(int32_t amount) { collectedCoins_ = platform::SaturateToInt32(amount + heldCollectedCoins_); }
  /// CollectedCoins = 0, at the start of each in-game scene; counts of the ended run's coins stop.
  void ResetCollectedCoins() {
    collectedCoins_ = 0;
    heldCollectedCoins_ = 0;
    ++collectedRun_;
  }
  /// Changes at every ResetCollectedCoins: tells a count or a reward which run's coins it is for.
  uint32_t CollectedRun() const { return collectedRun_; }

  // Counting, for RewardCoinManager only (see the top of this file).
  /// Stores balance + amount now (stopping at the limits) and holds what was added back from
  /// TotalCoins until revealed; returns what was added.
  int64_t CommitTotalCoins(int64_t amount);
  /// Shows `coins` more of the held-back amount (negative for a count down).
  void RevealTotalCoins(int64_t coins) { heldTotalCoins_ -= coins; }
  /// Coins committed to the store but not yet shown by TotalCoins.
  int64_t HeldTotalCoins() const { return heldTotalCoins_; }
  /// As CommitTotalCoins, for the coins of the run.
  int64_t CommitCollectedCoins(int64_t amount) {
    const int32_t before = collectedCoins_;
    collectedCoins_ = platform::SaturatingAdd(collectedCoins_, amount);
    const int64_t added = int64_t{collectedCoins_} - before;
    heldCollectedCoins_ += added;
    return added;
  }
  void RevealCollectedCoins(int64_t coins) { heldCollectedCoins_ -= coins; }
  /// Every coin of the run, counts included: what the run's coins will be once the counts end.
  int32_t StoredCollectedCoins() const { return collectedCoins_; }

  void WriteReport(nlohmann::json& state) const override;

 private:
  int32_t collectedCoins_ = 0;
  // Held-back sums are wider than a balance: counts up and down may overlap near the limits.
  int64_t heldTotalCoins_ = 0;
  int64_t heldCollectedCoins_ = 0;
  uint32_t collectedRun_ = 0;
};

}  // namespace Tarquel
