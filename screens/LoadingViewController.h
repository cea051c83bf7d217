#pragma once
// The loading screen: a text that cycles its dots and a bar that follows the scene load.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class LoadingViewController : public platform::ComponentT<LoadingViewController> {
 public:
  platform::Ref<platform::ui::Text> loadingTxt;
  platform::Ref<platform::ui::Image> loadingSliderImg;

  static void Describe(platform::Fields<LoadingViewController>& f);

  /// Shows the bar half full until the load reports its first progress.
  void OnShow();
  void SetLoadingText(const std::string& text);
  /// The bar's fill, `amount` clamped to 0..1.
  void SetLoadingAmount(float amount);
};

}  // namespace Tarquel
