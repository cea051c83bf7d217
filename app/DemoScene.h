#pragma once
// A small scene that exercises the runtime without any game content: used by the runner's tests.
#include "platform/core/SceneManager.h"

namespace app {

/// Registers "Demo": a spinning object with a timed task that counts seconds, and a pointer log.
void RegisterDemoScene(platform::SceneManager& scenes);

}  // namespace app
