#pragma once
// The ad service on the hub: counts the in-game session's state changes and requests an
// interstitial whenever a configured count runs out; tells whether a rewarded video is ready;
// starts rewarded videos; and, in the frame after a video was watched to the end, pays the free
// coins, grants the revive or doubles the run's coins.
//
// What a video pays is fixed when it is asked for, not read from the scene in which it ends: a
// video asked for on the end screen may finish after the player has gone home, and must still be
// the doubling it was asked for (never the home screen's free coins). A revive pays only while its
// offer stands, and a doubling only while its run's coins are still the run's.
//
// Everything that touches an actual ad goes through MediationAdController; the counts live in
// memory on the hub, so they carry over from scene to scene and restart with the application.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "gameplay/IngameState.h"
#include "gameplay/StaticEvent.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
// Complete types: copying the component copies its checked references to them.
#include "services/AdmobController.h"
#include "services/InterstitialAdConfig.h"
#include "services/MediationAdController.h"

namespace Tarquel {

/// What a rewarded video was asked for.
enum class RewardedVideoPurpose {
  FreeCoins,    ///< the daily reward's free coins (home scene)
  Revive,       ///< the revive offer of a failed run
  DoubleCoins,  ///< the end screen's doubling of the run's coins
};

/// The authored part of AdManager (pacing rules and payouts), as read from the pacing file; the
/// hub builder copies it onto the service.
struct AdManagerSettings {
  std::vector<InterstitialAdConfig> listShowInterstitialAdConfig;
  float showingRewardedVideoAdDelay = 0.2f;  ///< scaled seconds from the request to the video
  /// The wrappers asked, in order, for a ready rewarded video; empty offers no video at all.
  std::vector<RewardedAdType> listRewardedAdType;
  int32_t minRewardedCoins = 100;  ///< free coins: from this, inclusive...
  int32_t maxRewardedCoins = 150;  ///< ...to this, exclusive, lowered to a multiple of 5
  float rewardDelay = 0.2f;        ///< scaled seconds, passed to the coin counters

  static void Describe(platform::Fields<AdManagerSettings>& f);
};

/// Reads a pacing file: a JSON object with any of the AdManagerSettings fields (states and wrappers
/// by name, e.g. "Ingame_GameOver", "MEDIATION"); a missing field keeps its default. The error
/// names the file and the field, also for values out of range (a count below 1, a negative delay,
/// an empty or negative coin range).
platform::Result<AdManagerSettings> LoadAdManagerSettings(const std::filesystem::path& file);

class AdManager : public platform::ComponentT<AdManager>, public AdManagerSettings {
 public:
  // Wired by the hub builder.
  platform::Ref<Tarquel::AdmobController> admobController;
  platform::Ref<Tarquel::MediationAdController> mediationAdController;

  /// What is left of each config's count, in the order of listShowInterstitialAdConfig.
  std::vector<int32_t> listShowAdCount;
  /// The wrapper that last reported a ready rewarded video; recorded only.
  RewardedAdType readyAdType = RewardedAdType::MEDIATION;
  /// A rewarded video has closed and its outcome waits for the next Update.
  bool isCalledback = false;
  /// That video was watched to the end.
  bool isRewarded = false;

  /// Walks listRewardedAdType in order; the first wrapper that has one becomes readyAdType.
  /// Asked by the session's fall check, the end-of-level screen and the daily reward panel.
  bool IsRewardedVideoAdReady();
  /// Starts the video after showingRewardedVideoAdDelay, always through MediationAdController,
  /// without asking whether one is ready; a video watched to the end pays what `purpose` says.
  void ShowRewardedVideoAd(RewardedVideoPurpose purpose);
  /// As above, with the purpose read from the game at the moment of the request: free coins in
  /// the home scene, the revive while the session offers one, else the doubling.
  void ShowRewardedVideoAd();
  /// Records a closed video's outcome for the next Update and hides the stop-bouncing button.
  void OnRewardedVideoClosed(bool isFinishedVideo);

  void OnEnable() override;
  void Start() override;
  /// Acts on a recorded outcome (see the top of this file).
  void Update() override;
  void OnDisable() override;
  void WriteReport(nlohmann::json& state) const override;

 private:
  void IngameManager_GameStateChanged(Tarquel::IngameState state);
  void FillCounts();
  void RequestInterstitial(const InterstitialAdConfig& config);

  struct RewardRequest {
    RewardedVideoPurpose purpose;
    uint32_t collectedRun;  // the run whose coins a doubling doubles
  };
  void PayReward(const RewardRequest& request);

  StaticEvent<Tarquel::IngameState>::Token subscription_ = 0;
  /// The last video asked for, until its outcome is handled.
  std::optional<RewardRequest> pendingReward_;
  bool countsFilled_ = false;
};

}  // namespace Tarquel
