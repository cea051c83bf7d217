/*
 * Answers both readiness questions by looking up the mediation service on each call; without that
 * service the answer is false, and AdManager tries its next listed wrapper.
 */
#include "services/AdmobController.h"

#include "platform/ads/AdMediationService.h"
#include "platform/core/Runtime.h"

namespace Tarquel {

bool AdmobController::IsInterstitialReady() const {
  const auto* service = runtime().Get<platform::AdMediationService>();
  return service != nullptr && service->IsInterstitialAvailable();
}

bool AdmobController::IsRewardedVideoReady() const {
  const auto* service = runtime().Get<platform::AdMediationService>();
  return service != nullptr && service->IsRewardedVideoAvailable();
}

}  // namespace Tarquel
