#pragma once
// A highlight that sweeps to and fro inside its parent element (the loading bar's sheen), so
// that a wait reads as work under way even while the bar's fill stands still.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

class Sweep : public platform::ComponentT<Sweep> {
 public:
  /// Seconds of one pass from the parent's left end to its right end (real time); it comes back as long.
  float period = 1.2f;

  static void Describe(platform::Fields<Sweep>& f);
  void OnEnable() override;
  /// Still (parked at the left) under reduced motion.
  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace Tarquel
