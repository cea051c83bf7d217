#include "screens/LoadingViewController.h"

namespace Tarquel {

platform::Status LoadingViewController::Bind(const platform::ui::Layout& layout) {
  platform::ui::BindingErrors errors;
  errors += layout.Bind(loadingTxt, "LoadingViewController.loadingTxt", "loadingTxt");
  errors += layout.Bind(loadingSliderImg, "LoadingViewController.loadingSliderImg", "loadingSliderImg");
  return errors.status();
}

void LoadingViewController::OnShow() { SetLoadingAmount(0.5f); }

void LoadingViewController::SetLoadingText(const std::string& text) { loadingTxt->SetText(text); }

void LoadingViewController::SetLoadingAmount(float amount) { loadingSliderImg->SetFillAmount(amount); }

}  // namespace Tarquel
