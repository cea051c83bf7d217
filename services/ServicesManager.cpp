/*
 * Keeps one hub alive across scene loads and hands out its services by reference. The first hub to
 * awake claims the static instance, and later copies remove themselves.
 */
#include "services/ServicesManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "services/AdManager.h"
#include "services/CharacterContainer.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/SoundManager.h"

namespace Tarquel {

platform::Ref<ServicesManager> ServicesManager::instance_;

namespace {
template <class T>
T& Required(const platform::Ref<T>& service) {
  // A service that was never linked, or has since been destroyed, stops here instead of being
  // dereferenced.
  PLATFORM_ASSERT(service != nullptr);
  return *service;
}
}  // namespace

// The accessors share their names with the service types, so the return types need the namespace
// to name the class.
Tarquel::CoinManager& ServicesManager::CoinManager() const { return Required(coinManager); }
Tarquel::SoundManager& ServicesManager::SoundManager() const { return Required(soundManager); }
Tarquel::ShareManager& ServicesManager::ShareManager() const { return Required(shareManager); }
Tarquel::AdManager& ServicesManager::AdManager() const { return Required(adManager); }
Tarquel::DailyRewardManager& ServicesManager::DailyRewardManager() const { return Required(dailyRewardManager); }
Tarquel::RewardCoinManager& ServicesManager::RewardCoinManager() const { return Required(rewardCoinManager); }
Tarquel::CharacterContainer& ServicesManager::CharacterContainer() const { return Required(characterContainer); }

void ServicesManager::Awake() {
  // A destroyed hub reads as none, so the next one built can take its place.
  if (instance_ != nullptr) {
    // Destroyed at once, inside this Awake: the object's later components are never awoken.
    runtime().Destroy(gameObject());
    return;
  }
  instance_ = this;
  runtime().DontDestroyOnLoad(gameObject());
}

}  // namespace Tarquel
