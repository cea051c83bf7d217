#pragma once
// Pacing records and counts of the ad service's log lines, shared by the ad tests.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/IngameState.h"
#include "platform/ads/AdMediationService.h"
#include "services/AdManager.h"

namespace servicestest {

using Tarquel::AdManagerSettings;
using Tarquel::InterstitialAdConfig;
using Tarquel::InterstitialAdType;
using Tarquel::RewardedAdType;

inline const auto GO = Tarquel::Ingame_GameOver, CL = Tarquel::Ingame_CompletedLevel, PL = Tarquel::Ingame_Playing,
                  RV = Tarquel::Ingame_Revive;
inline const auto MED = InterstitialAdType::MEDIATION, ADM = InterstitialAdType::ADMOB;

inline size_t CountLines(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline InterstitialAdConfig Config(Tarquel::IngameState state, int count, std::vector<InterstitialAdType> wrappers) {
  InterstitialAdConfig c;
  c.GameStateForShowingAd = state;
  c.GameStateCountForShowingAd = count;
  c.ListInterstitialAdType = std::move(wrappers);
  return c;
}

/// Interstitials paced by `configs`, rewarded videos from the mediation layer.
inline AdManagerSettings Pacing(std::vector<InterstitialAdConfig> configs) {
  AdManagerSettings s;
  s.listShowInterstitialAdConfig = std::move(configs);
  s.listRewardedAdType = {RewardedAdType::MEDIATION};
  return s;
}

/// Asks `hub` for a rewarded video, lets it start (`run` plays seconds of frames), watches `seconds`
/// of it and closes it.
inline void WatchRewardedVideo(Tarquel::AdManager& hub, platform::AdMediationService& ads,
                               const std::function<void(double)>& run, double seconds) {
  hub.ShowRewardedVideoAd();
  run(0.25);
  ASSERT_EQ(ads.showing(), platform::AdMediationService::Showing::RewardedVideo);
  ads.Tick(seconds);
  ads.Close();
}

}  // namespace servicestest
