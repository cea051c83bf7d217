#pragma once
// The thin layer over the platform's ad-mediation service: initialises it, shows interstitials
// (only every second request that finds one loaded), shows rewarded videos and receives their
// completion, and limits the daily reward's free-coins videos to three per 120 real seconds.
//
// It lives on the hub's object, so the cool-down task survives scene loads; the three counters
// are process-wide and start afresh with the application (never stored).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class AdMediationService;
}

namespace Tarquel {

class MediationAdController : public platform::ComponentT<MediationAdController> {
 public:
  /// Interstitial alternation: a loaded interstitial is skipped while this is 0 or less.
  static int32_t showAds;
  /// Free-coins videos counted since the last cool-down.
  static int32_t showVR;
  /// The free-coins offer is open.
  static bool vrValue;
  /// Puts the three counters back to their values at application start (tests play several
  /// application runs in one process).
  static void ResetStaticsForNewRun();

  /// Real seconds the free-coins offer stays closed after the third video.
  static constexpr double kVrCoolDownSeconds = 120;

  bool IsInterstitialReady() const;
  bool IsRewardedVideoReady() const;
  /// Starts CRShowInterstitial(delay) and writes the debug line of the request.
  void ShowInterstitial(float delay);
  void ShowRewardedVideo(float delay);
  /// Waits `delay` scaled seconds, then shows a loaded interstitial every second time; with none
  /// loaded it initialises the service again instead.
  platform::Task CRShowInterstitial(float delay);
  /// Waits `delay` scaled seconds, then asks for a rewarded video (even with none loaded) with
  /// CompleteMethod as its completion, and writes the debug line of the request.
  platform::Task CRShowRewardedVideo(float delay);
  /// The completion of every rewarded video. Only a video watched to the end is reported (to the
  /// hub's AdManager); anything else changes nothing at all.
  void CompleteMethod(bool complet);
  /// Counts one free-coins video; after the third, closes the offer for kVrCoolDownSeconds.
  /// Called by the daily reward's free-coins button.
  void DEalingWithVR();
  /// Whether the free-coins offer is open.
  bool ReturnVRav() const { return vrValue; }

  /// Initialises the ad-mediation service.
  void Start() override;

 private:
  platform::Task VrCorot();
  /// The provided service, or none (a run without one shows no ads).
  platform::AdMediationService* Service() const;
};

}  // namespace Tarquel
