/*
 * Simulates an ad network with one ad slot: at most one interstitial or video shows at a time, and
 * both kinds share the same fill and load time. Availability is worked out on request from the
 * clock, while the video countdown moves only through Tick. Showing and closing both go through
 * SetShowing, which notifies the listener synchronously.
 */
#include "platform/ads/AdMediationService.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"

namespace platform {

Result<AdFill> AdFill::Parse(const std::string& text) {
  if (text == "always") return AdFill{Mode::Always, 0};
  if (text == "never") return AdFill{Mode::Never, 0};
  if (text.rfind("delay:", 0) == 0) {
    const std::string number = text.substr(6);
    double seconds = -1;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The whole remainder must be a number: "delay:2.5" gives 2.5 seconds, while "delay:2s" stops
    // before the end and "delay:-1" fails the sign test, so both fall through to the error.
    if (ec == std::errc() && end == number.data() + number.size() && seconds >= 0) return AdFill{Mode::Delayed, seconds};
  }
  return Error{"ad fill '" + text + "': expected always, never or delay:SECONDS"};
}

AdMediationService::AdMediationService(PreferenceStore& store, const Time& time, AdFill fill, double videoSeconds)
    : store_(store), time_(time), fill_(fill), videoSeconds_(videoSeconds) {}

bool AdMediationService::ConsentAnswered() const { return store_.GetInt(kConsentAnsweredKey, 0) == 1; }
bool AdMediationService::ConsentGiven() const { return store_.GetInt(kConsentKey, 0) == 1; }

void AdMediationService::SetConsent(bool consent) {
  store_.SetInt(kConsentAnsweredKey, 1);
  store_.SetInt(kConsentKey, consent ? 1 : 0);
}

void AdMediationService::SetFill(AdFill fill) {
  fill_ = fill;
  StartLoading();
}

void AdMediationService::StartLoading() { loadedAt_ = time_.realtimeSinceStartup() + fill_.delaySeconds; }

void AdMediationService::Initialize() {
  initialized_ = true;
  StartLoading();
}

namespace {
bool Filled(const AdFill& fill, bool initialized, double now, double loadedAt) {
  if (!initialized || fill.mode == AdFill::Mode::Never) return false;
  return fill.mode == AdFill::Mode::Always || now >= loadedAt;
}
}  // namespace

bool AdMediationService::IsInterstitialAvailable() const {
  return showing_ == Showing::None && Filled(fill_, initialized_, time_.realtimeSinceStartup(), loadedAt_);
}

bool AdMediationService::IsRewardedVideoAvailable() const {
  return showing_ == Showing::None && Filled(fill_, initialized_, time_.realtimeSinceStartup(), loadedAt_);
}

void AdMediationService::SetShowing(Showing showing) {
  showing_ = showing;
  if (onShowingChanged_) onShowingChanged_(showing);
}

void AdMediationService::ShowInterstitial() {
  if (!IsInterstitialAvailable()) return;
  ++interstitialsShown_;
  SetShowing(Showing::Interstitial);
}

void AdMediationService::ShowRewardedVideo(std::function<void(bool)> onComplete) {
  if (!IsRewardedVideoAvailable()) {
    // Nothing to show: the request fails at once, as a real network does.
    if (onComplete) onComplete(false);
    return;
  }
  // Countdown and callback are set before SetShowing, because the listener runs inside that call
  // and may already read the remaining time.
  videoRemaining_ = videoSeconds_;
  onComplete_ = std::move(onComplete);
  ++videosShown_;
  SetShowing(Showing::RewardedVideo);
}

void AdMediationService::Close() {
  const Showing was = showing_;
  if (was == Showing::None) return;
  // Sampled before SetShowing(None), since videoFinished() is true only while a video is showing.
  const bool finished = videoFinished();
  // A shown ad is used up; the next one loads from now.
  StartLoading();
  SetShowing(Showing::None);
  if (was == Showing::RewardedVideo) {
    // Moved out and cleared before the call, so a callback that starts another video can store its
    // own completion without it being wiped afterwards.
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback) callback(finished);
  }
}

void AdMediationService::Tick(double realSeconds) {
  if (showing_ == Showing::RewardedVideo && videoRemaining_ > 0) {
    videoRemaining_ -= realSeconds;
    if (videoRemaining_ < 1e-6) videoRemaining_ = 0;  // sums of frame steps fall a hair short
  }
}

}  // namespace platform
