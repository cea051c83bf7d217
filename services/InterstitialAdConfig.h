#pragma once
// The authored pacing record of interstitials, and the two lists of ad wrappers to ask for
// readiness.
#include <cstdint>
#include <vector>

#include "gameplay/IngameState.h"
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

/// Which wrapper answers "is an interstitial ready?".
enum class InterstitialAdType : int32_t { MEDIATION = 0, ADMOB = 1 };
/// Which wrapper answers "is a rewarded video ready?".
enum class RewardedAdType : int32_t { MEDIATION = 0, ADMOB = 1 };

/// Every `GameStateCountForShowingAd`-th entry of the session into `GameStateForShowingAd`
/// requests one interstitial, shown `ShowAdDelay` scaled seconds later when a wrapper of
/// `ListInterstitialAdType` reports one ready.
struct InterstitialAdConfig {
  Tarquel::IngameState GameStateForShowingAd = Ingame_GameOver;
  int32_t GameStateCountForShowingAd = 3;
  float ShowAdDelay = 0.2f;  ///< scaled seconds
  std::vector<InterstitialAdType> ListInterstitialAdType;

  static void Describe(platform::Fields<InterstitialAdConfig>& f);
};

}  // namespace Tarquel

template <>
struct platform::EnumNames<Tarquel::InterstitialAdType> {
  static constexpr const char* names[] = {"MEDIATION", "ADMOB"};
};
template <>
struct platform::EnumNames<Tarquel::RewardedAdType> {
  static constexpr const char* names[] = {"MEDIATION", "ADMOB"};
};
