#include "services/InterstitialAdConfig.h"

// The names of the session's states, for GameStateForShowingAd.
#include "gameplay/LevelConfig.h"

namespace Tarquel {

void InterstitialAdConfig::Describe(platform::Fields<InterstitialAdConfig>& f) {
  f("GameStateForShowingAd", &InterstitialAdConfig::GameStateForShowingAd)(
      "GameStateCountForShowingAd", &InterstitialAdConfig::GameStateCountForShowingAd)(
      "ShowAdDelay", &InterstitialAdConfig::ShowAdDelay)("ListInterstitialAdType", &InterstitialAdConfig::ListInterstitialAdType);
}

}  // namespace Tarquel
