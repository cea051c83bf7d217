#pragma once
// The game's glue to the two platform services: asks once for consent to advertising use of the
// player's data and hands the answer to the ad-mediation service; signs the player in to the
// game-services service, posts the saved level to the leaderboard and opens the leaderboards.
//
// It sits on the home screen, which is shown exactly once per start of the "Home" scene, so its
// start-up step (the consent question, the sign-in and the post) runs in OnEnable: at every start
// of the scene, before the scene's first frame, the popup shows again until the player answers.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace platform {
class AdMediationService;
class GameServicesService;
}  // namespace platform

namespace Tarquel {

class PlatformServicesController : public platform::ComponentT<PlatformServicesController> {
 public:
  /// The most recently created controller; a later one replaces it, nothing clears it (a
  /// destroyed one reads as none).
  static platform::Ref<PlatformServicesController> instance;

  /// The privacy policy's address (configuration; the authored scene replaces the default).
  std::string privacyPolicyLink = "paste your link here";
  /// The consent popup with its yes, no and learn-more buttons.
  platform::Ref<platform::GameObject> gdprPopup;
  /// The level last read for a leaderboard post.
  int32_t currentLevel = 0;

  /// The leaderboard the saved level is posted to.
  static constexpr const char* kLeaderboard = "TheLastLevel";

  void OnYesPressed();
  void OnNoPressed();
  /// Opens the privacy policy in the browser; the popup stays.
  void OnLearnMorePressed();
  /// The click sound only.
  void PlaySoundClipw();
  /// Signs in when no player is signed in (without waiting), then posts the saved level.
  void GameServicesInit();
  /// Posts the saved level (0 when none is stored) 0.1 real seconds from now.
  void SubmitLevelScore();
  /// The home screen's leaderboard button: posts the saved level after 0.1 real seconds and opens
  /// the leaderboards after 0.2.
  void ShowLevelLeaderboard();

  void Awake() override;
  /// The start-up step: the popup, or the ad service's initialisation when consent was answered;
  /// then GameServicesInit.
  void OnEnable() override;
  /// "consent": {"popupShown", "answered", "adsInitialized"}.
  void WriteReport(nlohmann::json& state) const override;

  static void Describe(platform::Fields<PlatformServicesController>& f) {
    f("privacyPolicyLink", &PlatformServicesController::privacyPolicyLink)("gdprPopup",
                                                                           &PlatformServicesController::gdprPopup);
    f.Handler("OnYesPressed", &PlatformServicesController::OnYesPressed);
    f.Handler("OnNoPressed", &PlatformServicesController::OnNoPressed);
    f.Handler("OnLearnMorePressed", &PlatformServicesController::OnLearnMorePressed);
    f.Handler("PlaySoundClipw", &PlatformServicesController::PlaySoundClipw);
    f.Handler("ShowLevelLeaderboard", &PlatformServicesController::ShowLevelLeaderboard);
  }

 private:
  platform::Task SubmitScoreCorot(float delay);
  platform::Task ShowLeaderboardCorot(float delay);
  void Answer(bool consent);
  platform::AdMediationService* Ads() const;
  platform::GameServicesService* GameServices() const;
};

}  // namespace Tarquel
