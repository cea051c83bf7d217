/*
 * Writes the loading screen's text and bar fill; OnShow goes through the same setter as later
 * progress, so the next reported amount simply replaces the half.
 */
#include "screens/LoadingViewController.h"

namespace Tarquel {

void LoadingViewController::Describe(platform::Fields<LoadingViewController>& f) {
  f("loadingTxt", &LoadingViewController::loadingTxt)("loadingSliderImg", &LoadingViewController::loadingSliderImg);
}

void LoadingViewController::OnShow() { SetLoadingAmount(0.5f); }

void LoadingViewController::SetLoadingText(const std::string& text) { loadingTxt->SetText(text); }

void LoadingViewController::SetLoadingAmount(float amount) { loadingSliderImg->SetFillAmount(amount); }

}  // namespace Tarquel
