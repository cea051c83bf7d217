#pragma once
// The sun: a directional light shining along its object's forward axis, with soft shadows, and
// the soft sky-and-ground light that fills the shade.
#include "platform/core/ComponentRegistry.h"

namespace platform {

class RenderWorld;

class Light : public ComponentT<Light> {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 0.95f;
  bool shadows = true;
  /// 1 is a black shadow; less keeps shadows light and coloured by the ambient.
  float shadowStrength = 0.55f;
  Color ambientSkyColor{0.78f, 0.82f, 0.9f, 1.0f};
  Color ambientGroundColor{0.55f, 0.52f, 0.5f, 1.0f};
  float ambientIntensity = 0.7f;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(Fields<Light>& f);

 private:
  RenderWorld* world_ = nullptr;
};

}  // namespace platform
