#pragma once
// Changes a coin balance as a short count instead of at once, so that the coin labels, which show
// the balance every frame, count up or down. Each request plays the `rewarded` sound (except the
// count of the run's coins down to 0), waits its delay in scaled seconds, then moves the balance the
// screens see over 0.5 scaled seconds on an ease-out curve, ending exactly on the new balance.
//
// The persisted balance never passes through the steps of a count: a request commits its whole
// amount to the store at once and the store writes it to disk at the end of that frame; the count
// only releases the amount into what CoinManager::TotalCoins reports (see CoinManager.h for why).
// Counts that overlap on one balance each release their own amount, so none of them loses a coin.
//
// The tasks run on the hub's object, which survives scene loads: a count asked for just before a
// scene change finishes in the next scene. They are not tracked and cannot be cancelled.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Tarquel {

class RewardCoinManager : public platform::ComponentT<RewardCoinManager> {
 public:
  /// Seconds (scaled) every count takes after its delay.
  static constexpr float kCountSeconds = 0.5f;

  /// Counts TotalCoins up by `amount` after `delay` scaled seconds.
  void RewardTotalCoins(int32_t amount, float delay);
  /// Counts TotalCoins down by `amount` after `delay` scaled seconds (note the order of arguments).
  void RemoveTotalCoins(float delay, int32_t amount);
  /// Counts CollectedCoins up by `amount` after `delay` scaled seconds.
  void RewardCollectedCoins(int32_t amount, float delay);
  /// Counts CollectedCoins down to 0 after `delay` scaled seconds; plays no sound.
  void RemoveCollectedCoins(float delay);

 private:
  platform::Task CRRewardingTotalCoins(int32_t amount, float delay);
  platform::Task CRRemovingTotalCoins(int32_t amount, float delay);
  platform::Task CRRewardingCollectedCoins(int32_t amount, float delay);
  platform::Task CRRemoveCollectedCoins(float delay);
  platform::Task CRSaveAtEndOfFrame();

  platform::Task CRCountTotalCoins(int64_t amount, float delay);
  void PlayRewardedSound() const;
  /// Writes the store at the end of this frame, together with what the caller stores in this step.
  void SaveAtEndOfFrame();

  platform::TaskHandle saveTask_;
};

}  // namespace Tarquel
