#pragma once
// The playing screen: a top bar with the level progress as "solved/total" and a bar.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class PlayingViewController : public platform::ComponentT<PlayingViewController> {
 public:
  platform::Ref<platform::ui::RectTransform> topBarTrans;
  platform::Ref<platform::ui::Text> levelProgressCountTxt;
  platform::Ref<platform::ui::Image> levelProgressSliderImg;

  static void Describe(platform::Fields<PlayingViewController>& f);

  /// Slides the top bar down into view.
  void OnShow();
  /// Puts the top bar back above the screen, so the next OnShow slides it in again.
  void OnDisable() override;
  /// "solved/total", and the bar moving linearly from its fill to solved / total over 0.3 s
  /// (scaled). Called by the session at a level's start and each time a pack has fallen.
  void UpdateLevelProgressUI(int currentSolvedDominoPack, int totalDominoPack);

 private:
  platform::Task CRUpdatingLevelProgress(float newAmount);
};

}  // namespace Tarquel
