#pragma once
// The revive screen, offered when the session enters Ingame_Revive: a countdown from the session's
// revive wait time with a draining bar, a pulsing button that asks for a rewarded video, and a
// close button that ends the run.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class ReviveViewController : public platform::ComponentT<ReviveViewController> {
 public:
  platform::Ref<platform::ui::RectTransform> reviveSliderViewTrans;
  platform::Ref<platform::ui::Image> reviveSliderImg;
  platform::Ref<platform::ui::Text> reviveCountTxt;
  platform::Ref<platform::ui::RectTransform> reviveBtnTrans;
  platform::Ref<platform::ui::RectTransform> closeReviveViewBtnTrans;

  static void Describe(platform::Fields<ReviveViewController>& f);

  /// Called by the in-game screen right after it activates this one: shows the full wait time and
  /// grows the bar, then the revive button (starting the countdown), then the close button.
  void OnShow();
  /// Scales the bar's view and both buttons to zero, so the next showing grows them again.
  void OnDisable() override;

  /// Asks for a rewarded video; the ad service grants the revive when it was watched to the end.
  /// The countdown goes on meanwhile.
  void ReviveBtn();
  /// Ends the run.
  void CloseReviveViewBtn();

 private:
  platform::Task CROnShow();
  platform::Task CRReviveCountDown();
  platform::Task CRFillingReviveSlider();
  platform::Task CRScaleReviveButton();
};

}  // namespace Tarquel
