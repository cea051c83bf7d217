#pragma once
// The service hub: the one long-lived object every component reaches the game's services through.
// The first hub of the run wins; a hub built by a later scene destroys its own object in its Awake,
// before any other component of that object is awoken or started. The hub must therefore be the
// first component of its object (CreateServicesHub builds it so).
#include "platform/core/Component.h"
#include "platform/core/Object.h"
// Complete service types: copying the hub copies its checked references to them.
#include "services/AdManager.h"
#include "services/ShareManager.h"
#include "services/CharacterContainer.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/RewardCoinManager.h"
#include "services/SoundManager.h"

namespace Tarquel {

class ServicesManager : public platform::ComponentT<ServicesManager> {
 public:
  /// The live hub, or none. Held as a checked reference: it is never cleared, but a hub whose
  /// runtime has ended reads as none, so the next runtime (a test, say) starts with a fresh hub.
  static ServicesManager* Instance() { return instance_.get(); }

  // References to the service components, in this order, wired when the hub is built and never
  // changed at run time. Services owned by other units join at their places in this order.
  platform::Ref<Tarquel::CoinManager> coinManager;
  platform::Ref<Tarquel::SoundManager> soundManager;
  platform::Ref<Tarquel::ShareManager> shareManager;
  platform::Ref<Tarquel::AdManager> adManager;
  platform::Ref<Tarquel::CharacterContainer> characterContainer;
  platform::Ref<Tarquel::DailyRewardManager> dailyRewardManager;
  platform::Ref<Tarquel::RewardCoinManager> rewardCoinManager;

  // Accessors. Callers use them without testing for absence: a hub without one of its services is
  // an authoring fault, caught by an assert.
  Tarquel::CoinManager& CoinManager() const;
  Tarquel::SoundManager& SoundManager() const;
  Tarquel::ShareManager& ShareManager() const;
  Tarquel::AdManager& AdManager() const;
  Tarquel::DailyRewardManager& DailyRewardManager() const;
  Tarquel::RewardCoinManager& RewardCoinManager() const;
  Tarquel::CharacterContainer& CharacterContainer() const;

  void Awake() override;

 private:
  static platform::Ref<ServicesManager> instance_;
};

}  // namespace Tarquel
