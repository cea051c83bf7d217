#pragma once
// The ad-mediation service the game talks to, and its local stand-in: test ads whose fill is
// configurable (always, never, after a load delay), a full-screen interstitial with a close button
// and a rewarded test video with a visible countdown that can be closed early or watched to the end.
#include <functional>
#include <string>

#include "platform/core/Result.h"

namespace platform {

class PreferenceStore;
class Time;

/// How the test service fills ad requests.
struct AdFill {
  enum class Mode { Always, Never, Delayed };
  Mode mode = Mode::Always;
  double delaySeconds = 0;  ///< Delayed: an ad becomes available this long (real time) after a load starts

  /// "always", "never" or "delay:SECONDS".
  static Result<AdFill> Parse(const std::string& text);
};

class AdMediationService {
 public:
  /// Consent and answer are kept in `store` under the service's own keys.
  AdMediationService(PreferenceStore& store, const Time& time, AdFill fill, double videoSeconds = 5.0);

  static constexpr const char* kConsentAnsweredKey = "ADS_CONSENT_ANSWERED";
  static constexpr const char* kConsentKey = "ADS_CONSENT";

  bool ConsentAnswered() const;
  bool ConsentGiven() const;
  /// Stores the answer; the service keeps it across runs.
  void SetConsent(bool consent);

  /// Starts loading both kinds of ad (a Delayed fill counts its delay from here).
  void Initialize();
  /// Serves later requests with `fill` (tools that play through several fills); a Delayed fill
  /// counts its delay from here.
  void SetFill(AdFill fill);
  bool initialized() const { return initialized_; }
  bool IsInterstitialAvailable() const;
  bool IsRewardedVideoAvailable() const;

  /// Shows the full-screen test interstitial until closed; the game passes no callback.
  void ShowInterstitial();
  /// Shows the test video even when none is loaded (then it closes at once, not finished).
  /// `onComplete(true)` only when watched to the end and closed, `onComplete(false)` otherwise.
  void ShowRewardedVideo(std::function<void(bool finished)> onComplete);

  enum class Showing { None, Interstitial, RewardedVideo };
  Showing showing() const { return showing_; }
  /// An ad covers the screen: the game behind it takes no touches (the piece asks this, since it
  /// reads the raw pointer rather than the interface's hit test).
  bool IsShowingAd() const { return showing_ != Showing::None; }
  /// Called inside Show* and Close whenever `showing()` changes, before a video's completion
  /// callback runs; the overlay that draws the test ads sets it, so it covers the screen in the
  /// same step the ad starts. One listener; setting another replaces it.
  void SetShowingChangedListener(std::function<void(Showing)> listener) { onShowingChanged_ = std::move(listener); }
  /// Real seconds a video runs before it counts as watched.
  double videoSeconds() const { return videoSeconds_; }
  /// Real seconds left of the video's countdown (0 once it may be closed as watched).
  double videoRemaining() const { return videoRemaining_; }
  bool videoFinished() const { return showing_ == Showing::RewardedVideo && videoRemaining_ <= 0; }
  /// The close button of whatever is showing: an early close of a video is not finished.
  void Close();
  /// Advances the video countdown and loading by the frame's real time.
  void Tick(double realSeconds);

  int interstitialsShown() const { return interstitialsShown_; }
  int videosShown() const { return videosShown_; }

 private:
  void StartLoading();
  void SetShowing(Showing showing);

  PreferenceStore& store_;
  const Time& time_;
  AdFill fill_;
  double videoSeconds_;
  bool initialized_ = false;
  double loadedAt_ = 0;  ///< real time from which ads count as loaded (Delayed fill)
  double now_ = 0;
  Showing showing_ = Showing::None;
  double videoRemaining_ = 0;
  std::function<void(bool)> onComplete_;
  std::function<void(Showing)> onShowingChanged_;
  int interstitialsShown_ = 0;
  int videosShown_ = 0;
};

}  // namespace platform
