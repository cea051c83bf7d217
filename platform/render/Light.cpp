/*
 * Registers the light with the runtime's RenderWorld while it is enabled, and lists the fields
 * that content may set.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace platform {

void Light::OnEnable() {
  world_ = &RenderWorld::Of(runtime());
  world_->Add(*this);
}

void Light::OnDisable() {
  // The remembered world is used, so removal reaches the one OnEnable added to.
  if (world_ != nullptr) world_->Remove(*this);
  world_ = nullptr;
}

void Light::Describe(Fields<Light>& f) {
  f("color", &Light::color)("intensity", &Light::intensity)("shadows", &Light::shadows)(
      "shadowStrength", &Light::shadowStrength)("ambientSkyColor", &Light::ambientSkyColor)(
      "ambientGroundColor", &Light::ambientGroundColor)("ambientIntensity", &Light::ambientIntensity);
}

}  // namespace platform
