#pragma once
// Coins that fly from where a reward is claimed to the coin counter, one tick as each lands, while
// the counter counts up: the claimed total is shown arriving, not just changing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace Tarquel {

class CoinFlight : public platform::ComponentT<CoinFlight> {
 public:
  /// Seconds one coin takes from the claim to the counter (scaled time).
  static constexpr float kFlightSeconds = 0.45f;
  /// Seconds between two coins' departures.
  static constexpr float kStagger = 0.06f;

  /// The coin pictures, kept hidden between flights; a flight uses as many as the amount, at most all.
  std::vector<platform::Ref<platform::ui::RectTransform>> coins;

  static void Describe(platform::Fields<CoinFlight>& f);
  /// Hides every coin (a flight cut short by the screen closing leaves none behind).
  void OnDisable() override;

  /// Sends min(amount, coins) coins from the centre of `from` to the centre of `to`; nothing under
  /// reduced motion or for an amount of 0 or less. The element must lie over both.
  void Fly(const platform::ui::RectTransform* from, const platform::ui::RectTransform* to, int amount);
  /// Coins still in the air.
  int flying() const { return flying_; }

 private:
  platform::Task CRFly(platform::Vector2 start, platform::Vector2 end, int count);
  int flying_ = 0;
};

}  // namespace Tarquel
