/*
 * Puts delays and limits between the game and the ad-mediation service. Show requests start
 * coroutines that wait, look the service up and ask it for an ad; a rewarded video answers later
 * through CompleteMethod, which passes a finished one on to the ad manager and restarts the
 * interstitial count. DEalingWithVR counts rewarded requests separately and withdraws the offer
 * for a cool-down through vrValue, which the reward panel reads. The counters are static, so
 * instances share them and ResetStaticsForNewRun has to clear them.
 */
#include "services/MediationAdController.h"

// A call back up, as the game's design has it: a finished video hides the playing screen's
// stop-bouncing button.
#include "screens/OnlyForThisButton.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "services/AdManager.h"
#include "services/ServicesManager.h"

namespace Tarquel {

int32_t MediationAdController::showAds = 0;
int32_t MediationAdController::showVR = 0;
bool MediationAdController::vrValue = true;

void MediationAdController::ResetStaticsForNewRun() {
  showAds = 0;
  showVR = 0;
  vrValue = true;
}

platform::AdMediationService* MediationAdController::Service() const {
  return runtime().Get<platform::AdMediationService>();
}

void MediationAdController::Start() {
  if (platform::AdMediationService* service = Service()) {
    service->Initialize();
  } else {
    platform::LogWarning("ads: no ad-mediation service is provided; no ad will be available");
  }
}

bool MediationAdController::IsInterstitialReady() const {
  const platform::AdMediationService* service = Service();
  return service != nullptr && service->IsInterstitialAvailable();
}

bool MediationAdController::IsRewardedVideoReady() const {
  const platform::AdMediationService* service = Service();
  return service != nullptr && service->IsRewardedVideoAvailable();
}

void MediationAdController::ShowInterstitial(float delay) {
  StartCoroutine(CRShowInterstitial(delay));
  platform::LogDebug("ads: interstitial requested");
}

void MediationAdController::ShowRewardedVideo(float delay) { StartCoroutine(CRShowRewardedVideo(delay)); }

platform::Task MediationAdController::CRShowInterstitial(float delay) {
  co_await platform::WaitForSeconds(delay);
  platform::AdMediationService* service = Service();
  if (service == nullptr) co_return;
  if (!service->IsInterstitialAvailable()) {
    // Nothing loaded: ask the service to load again, so a later request may find one.
    service->Initialize();
    co_return;
  }
  // The first request that finds an ad only raises showAds to 1; the second shows the ad and sets
  // the count back to 0.
  if (showAds <= 0) {
    ++showAds;
    co_return;
  }
  service->ShowInterstitial();
  showAds = 0;
}

platform::Task MediationAdController::CRShowRewardedVideo(float delay) {
  co_await platform::WaitForSeconds(delay);
  if (platform::AdMediationService* service = Service()) {
    // The service may call back long after this task has ended, or at once when it has no video.
    service->ShowRewardedVideo([self = platform::Ref<MediationAdController>(this)](bool finished) {
      // The captured Ref is tested because the controller may be gone when the answer comes.
      if (self) self->CompleteMethod(finished);
    });
  }
  platform::LogDebug("ads: rewarded video requested");
}

void MediationAdController::CompleteMethod(bool complet) {
  if (!complet) return;
  ServicesManager::Instance()->AdManager().OnRewardedVideoClosed(true);
  // A finished video makes the next interstitial request that finds an ad a skipped one.
  showAds = 0;
  if (OnlyForThisButton* button = OnlyForThisButton::instance()) button->SetBouncingBtnEnabled(false);
}

void MediationAdController::DEalingWithVR() {
  // Calls one and two raise showVR to 1 and 2; the third finds 2 and starts the cool-down.
  if (showVR < 2) {
    ++showVR;
    return;
  }
  StartCoroutine(VrCorot());
  vrValue = false;
}

platform::Task MediationAdController::VrCorot() {
  // Real time, so a changed game time scale does not stretch the cool-down.
  co_await platform::WaitForSecondsRealtime(kVrCoolDownSeconds);
  showVR = 0;
  vrValue = true;
}

}  // namespace Tarquel
