#pragma once
// The second readiness wrapper: asks the same ad-mediation service the same two questions as
// MediationAdController, so the authored wrapper lists may name either.
#include "platform/core/Component.h"

namespace Tarquel {

class AdmobController : public platform::ComponentT<AdmobController> {
 public:
  bool IsInterstitialReady() const;
  bool IsRewardedVideoReady() const;
};

}  // namespace Tarquel
