/*
 * Hides the stop-bouncing button on each activation and forwards its click to the current piece.
 * Awake publishes the object as the shared instance, through which other code can switch the
 * button.
 */
#include "screens/OnlyForThisButton.h"

#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"

namespace Tarquel {

platform::Ref<OnlyForThisButton> OnlyForThisButton::instance_;

void OnlyForThisButton::Describe(platform::Fields<OnlyForThisButton>& f) {
  f("stopBouncingBTN", &OnlyForThisButton::stopBouncingBTN);
  f.Handler("StopPlayerPlaying", &OnlyForThisButton::StopPlayerPlaying);
}

void OnlyForThisButton::Awake() { instance_ = this; }

void OnlyForThisButton::OnEnable() { SetBouncingBtnEnabled(false); }

void OnlyForThisButton::SetBouncingBtnEnabled(bool active) {
  if (stopBouncingBTN) stopBouncingBTN->SetActive(active);
}

void OnlyForThisButton::StopPlayerPlaying() {
  // Without a current piece the click does nothing.
  if (PlayerController* piece = PlayerController::Instance()) piece->StopPlayer();
}

}  // namespace Tarquel
