/*
 * Asks the home screen's consent question and handles its leaderboard traffic, fetching both
 * platform services from the runtime at each use and skipping the steps that need an absent one.
 * OnEnable either initialises advertising or raises the popup, whose yes and no buttons both end
 * in Answer; sign-in and a score post follow in either case. A post first reads the saved level
 * into currentLevel, and a delayed coroutine then sends what that field holds.
 */
#include "services/PlatformServicesController.h"

#include <nlohmann/json.hpp>

#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/gameservices/GameServicesService.h"
#include "screens/ViewManager.h"
#include "services/PreferenceKey.h"
#include "services/Preferences.h"

namespace Tarquel {

platform::Ref<PlatformServicesController> PlatformServicesController::instance;

platform::AdMediationService* PlatformServicesController::Ads() const {
  return runtime().Get<platform::AdMediationService>();
}

platform::GameServicesService* PlatformServicesController::GameServices() const {
  return runtime().Get<platform::GameServicesService>();
}

void PlatformServicesController::Awake() { instance = this; }

void PlatformServicesController::OnEnable() {
  if (platform::AdMediationService* ads = Ads()) {
    // Without an ad service neither branch runs and the popup keeps the state the scene gave it.
    // With consent unanswered, initialisation waits for Answer.
    if (ads->ConsentAnswered()) {
      ads->Initialize();
      if (gdprPopup) gdprPopup->SetActive(false);
    } else if (gdprPopup) {
      gdprPopup->SetActive(true);
    }
  }
  GameServicesInit();
}

void PlatformServicesController::Answer(bool consent) {
  ViewManager::Instance->PlayClickButtonSound();
  if (platform::AdMediationService* ads = Ads()) {
    // The answer goes in before initialisation, so the service starts up already knowing it. A
    // refusal initialises the service too; only the value passed differs.
    ads->SetConsent(consent);
    ads->Initialize();
  }
  if (gdprPopup) gdprPopup->SetActive(false);
}

void PlatformServicesController::OnYesPressed() { Answer(true); }
void PlatformServicesController::OnNoPressed() { Answer(false); }

void PlatformServicesController::OnLearnMorePressed() {
  ViewManager::Instance->PlayClickButtonSound();
  if (platform::Browser* browser = runtime().Get<platform::Browser>())
    if (platform::Status s = browser->OpenUrl(privacyPolicyLink); !s) platform::LogWarning(s.error().message);
}

void PlatformServicesController::PlaySoundClipw() { ViewManager::Instance->PlayClickButtonSound(); }

void PlatformServicesController::GameServicesInit() {
  if (platform::GameServicesService* services = GameServices(); services != nullptr && !services->IsSignedIn())
    services->SignIn();
  SubmitLevelScore();
}

void PlatformServicesController::SubmitLevelScore() {
  // Preferences asserts that a store exists, so unlike the two platform services it is required
  // here.
  currentLevel = Preferences(*this).GetInt(PreferenceKey::SAVED_LEVEL_PPK, 0);
  StartCoroutine(SubmitScoreCorot(0.1f));
}

void PlatformServicesController::ShowLevelLeaderboard() {
  ViewManager::Instance->PlayClickButtonSound();
  currentLevel = Preferences(*this).GetInt(PreferenceKey::SAVED_LEVEL_PPK, 0);
  StartCoroutine(SubmitScoreCorot(0.1f));
  // An independent coroutine: the longer delay places the opening after the post, but nothing
  // waits for the post to complete.
  StartCoroutine(ShowLeaderboardCorot(0.2f));
}

platform::Task PlatformServicesController::SubmitScoreCorot(float delay) {
  co_await platform::WaitForSecondsRealtime(delay);
  // The level is read after the wait, so overlapping posts send the latest value.
  if (platform::GameServicesService* services = GameServices())
    services->SubmitScore(kLeaderboard, static_cast<int64_t>(currentLevel));
}

platform::Task PlatformServicesController::ShowLeaderboardCorot(float delay) {
  co_await platform::WaitForSecondsRealtime(delay);
  if (platform::GameServicesService* services = GameServices()) services->ShowLeaderboards();
}

void PlatformServicesController::WriteReport(nlohmann::json& state) const {
  nlohmann::json& out = state["consent"];
  out["popupShown"] = gdprPopup && gdprPopup->activeInHierarchy();
  const platform::AdMediationService* ads = Ads();
  out["answered"] = ads != nullptr && ads->ConsentAnswered();
  out["adsInitialized"] = ads != nullptr && ads->initialized();
}

}  // namespace Tarquel
