/*
 * Pauses and resumes a level by setting the time scale, the panel and the master volume together.
 * Two flags drive it: one for the pause, one for the window being in the background. ApplyVolume
 * derives the volume from both, so it is called after either changes. Buttons, a scene change and
 * OnDisable all leave the pause through Resume.
 */
#include "screens/PauseViewController.h"

#include <nlohmann/json.hpp>

#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "screens/ViewManager.h"

namespace Tarquel {

namespace {
// Decides both whether a pause may start and, from Update, whether a running one must end.
bool LevelInPlay(platform::Runtime& runtime) {
  if (runtime.activeScene().name() != "Ingame") return false;
  const IngameManager* session = IngameManager::Instance();
  return session != nullptr &&
         (session->IngameState() == Ingame_Playing || session->IngameState() == Ingame_Revive);
}
}  // namespace

void PauseViewController::Pause() {
  if (paused_ || !LevelInPlay(runtime())) return;
  // A full-screen ad holds the clock already and gives it back when it closes; pausing under it
  // would have the ad restart the clock behind the pause.
  const auto* ads = runtime().Get<platform::AdMediationService>();
  if (ads != nullptr && ads->showing() != platform::AdMediationService::Showing::None) return;
  paused_ = true;
  // Saved before the clock is stopped, so that Resume returns to the scale in force, not always to
  // 1.
  pausedTimeScale_ = time().timeScale();
  runtime().time().SetTimeScale(0);
  if (pauseView) pauseView->SetActive(true);
  ApplyVolume();
}

void PauseViewController::Resume() {
  if (!paused_) return;
  paused_ = false;
  runtime().time().SetTimeScale(pausedTimeScale_);
  if (pauseView) pauseView->SetActive(false);
  ApplyVolume();
}

void PauseViewController::ResumeBtn() {
  if (ViewManager::Instance) ViewManager::Instance->PlayClickButtonSound();
  Resume();
}

void PauseViewController::HomeBtn() {
  // The clock must run again before the scene change is requested.
  Resume();
  if (ViewManager::Instance) {
    ViewManager::Instance->PlayClickButtonSound();
    ViewManager::Instance->LoadScene("Home", 0.0f);
  }
}

void PauseViewController::OnFocusChanged(bool focused) {
  // Set before Pause, so the volume it applies is already 0 and not the ducked 0.3.
  background_ = !focused;
  if (background_) Pause();
  // Still needed when Pause returned early, and when focus comes back: 0.3 if paused, otherwise 1.
  ApplyVolume();
}

void PauseViewController::ApplyVolume() {
  if (auto* audio = runtime().Get<platform::AudioDevice>())
    audio->SetMasterVolume(background_ ? 0.0f : paused_ ? kDuckedVolume : 1.0f);
}

void PauseViewController::Update() {
  if (paused_ && !LevelInPlay(runtime())) Resume();
}

void PauseViewController::OnDisable() {
  Resume();
  // Resume does nothing when not paused, so the background mute is lifted separately here.
  background_ = false;
  ApplyVolume();
}

void PauseViewController::WriteReport(nlohmann::json& state) const {
  state["pause"] = {{"paused", paused_}, {"background", background_}};
  if (const auto* audio = runtime().Get<platform::AudioDevice>()) state["pause"]["masterVolume"] = audio->masterVolume();
}

}  // namespace Tarquel
