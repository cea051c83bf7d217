#pragma once
// Tells the screen manager which scene has started, before the scene's first frame.
// It stands in for the scene's own controlling component (the home backdrop, the game session,
// the character stand), which takes over this report when it exists; then this class goes.
#include "platform/core/Component.h"

namespace Tarquel {

class SceneStartReporter : public platform::ComponentT<SceneStartReporter> {
 public:
  void Start() override;
};

}  // namespace Tarquel
