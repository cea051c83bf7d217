#include "services/RewardCoinManager.h"

#include <algorithm>

#include "gameplay/EasyType.h"
#include "platform/core/Time.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {
namespace {

enum class Balance { Total, Collected };

int32_t Shown(const CoinManager& coins, Balance balance) {
  return balance == Balance::Total ? coins.TotalCoins() : coins.CollectedCoins();
}

// The part of one count's committed amount that the screens do not see yet. If the task is cut
// short (its object destroyed), the destructor shows the rest, so no coin stays hidden. A count of
// the run's coins that outlives its run (a new in-game scene reset them) shows nothing more.
class HeldCoins {
 public:
  HeldCoins(CoinManager& coins, Balance balance, int64_t amount)
      : coins_(&coins), balance_(balance), amount_(amount), run_(coins.CollectedRun()) {}
  HeldCoins(const HeldCoins&) = delete;
  HeldCoins& operator=(const HeldCoins&) = delete;
  ~HeldCoins() { ShowUpTo(amount_); }

  int64_t amount() const { return amount_; }
  /// False once the coins it counts are gone: the run they belong to has ended.
  bool Current() const { return coins_ && (balance_ == Balance::Total || coins_->CollectedRun() == run_); }
  /// Makes `shown` coins of the amount visible in total (fewer than before for a count down).
  void ShowUpTo(int64_t shown) {
    if (!Current()) return;
    if (balance_ == Balance::Total) {
      coins_->RevealTotalCoins(shown - shown_);
    } else {
      coins_->RevealCollectedCoins(shown - shown_);
    }
    shown_ = shown;
  }

 private:
  platform::Ref<CoinManager> coins_;
  Balance balance_;
  int64_t amount_;
  uint32_t run_;
  int64_t shown_ = 0;
};

// The count itself, once the delay is over: from what the screens show now to that plus the amount.
platform::Task CRCount(const platform::Time& time, CoinManager& coins, Balance balance, HeldCoins& held) {
  if (!held.Current()) co_return;
  const int64_t start = Shown(coins, balance);
  const int64_t end = start + held.amount();
  const int64_t lo = std::min(start, end), hi = std::max(start, end);
  float t = 0;
  while (t < RewardCoinManager::kCountSeconds && held.Current()) {
    t += time.deltaTime();
    int64_t value = end;
    if (t < RewardCoinManager::kCountSeconds) {
      const float p = EasyType::EaseOutQuad(t / RewardCoinManager::kCountSeconds);
      // Single precision and truncation toward zero, as the counters were tuned. Near the limits of
      // 32 bits a float rounds past the ends, so the step is kept between them.
      const float step = static_cast<float>(start) + static_cast<float>(end - start) * p;
      value = std::clamp(static_cast<int64_t>(step), lo, hi);
    }
    held.ShowUpTo(value - start);
    co_await platform::WaitForNextFrame();
  }
}

}  // namespace

void RewardCoinManager::RewardTotalCoins(int32_t amount, float delay) {
  StartCoroutine(CRRewardingTotalCoins(amount, delay));
}

void RewardCoinManager::RemoveTotalCoins(float delay, int32_t amount) {
  StartCoroutine(CRRemovingTotalCoins(amount, delay));
}

void RewardCoinManager::RewardCollectedCoins(int32_t amount, float delay) {
  StartCoroutine(CRRewardingCollectedCoins(amount, delay));
}

void RewardCoinManager::RemoveCollectedCoins(float delay) { StartCoroutine(CRRemoveCollectedCoins(delay)); }

platform::Task RewardCoinManager::CRRewardingTotalCoins(int32_t amount, float delay) {
  PlayRewardedSound();
  co_await CRCountTotalCoins(amount, delay);
}

platform::Task RewardCoinManager::CRRemovingTotalCoins(int32_t amount, float delay) {
  PlayRewardedSound();
  co_await CRCountTotalCoins(-int64_t{amount}, delay);
}

platform::Task RewardCoinManager::CRCountTotalCoins(int64_t amount, float delay) {
  CoinManager& coins = ServicesManager::Instance()->CoinManager();
  const int64_t added = coins.CommitTotalCoins(amount);
  SaveAtEndOfFrame();
  HeldCoins held(coins, Balance::Total, added);
  // Changes made by others during the delay are part of what the count starts from.
  co_await platform::WaitForSeconds(delay);
  co_await CRCount(time(), coins, Balance::Total, held);
}

platform::Task RewardCoinManager::CRRewardingCollectedCoins(int32_t amount, float delay) {
  PlayRewardedSound();
  CoinManager& coins = ServicesManager::Instance()->CoinManager();
  const int64_t added = coins.CommitCollectedCoins(amount);
  HeldCoins held(coins, Balance::Collected, added);
  co_await platform::WaitForSeconds(delay);
  co_await CRCount(time(), coins, Balance::Collected, held);
}

platform::Task RewardCoinManager::CRRemoveCollectedCoins(float delay) {
  co_await platform::WaitForSeconds(delay);
  CoinManager& coins = ServicesManager::Instance()->CoinManager();
  // Down to 0 means every coin of the run, including those of counts still running: when all
  // counts have ended the run holds none.
  const int64_t added = coins.CommitCollectedCoins(-int64_t{coins.StoredCollectedCoins()});
  HeldCoins held(coins, Balance::Collected, added);
  co_await CRCount(time(), coins, Balance::Collected, held);
}

void RewardCoinManager::PlayRewardedSound() const {
  Tarquel::SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayOneSound(sound.rewarded);
}

void RewardCoinManager::SaveAtEndOfFrame() {
  if (!saveTask_.IsRunning()) saveTask_ = StartCoroutine(CRSaveAtEndOfFrame());
}

platform::Task RewardCoinManager::CRSaveAtEndOfFrame() {
  co_await platform::WaitForEndOfFrame();
  SaveNow(Preferences(*this), "the coin balance");
}

}  // namespace Tarquel
