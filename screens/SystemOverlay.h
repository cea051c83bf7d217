#pragma once
// The game's own overlay over every screen, for the run: the pause, the quit question and the
// back key's router, on a canvas of its own above the screens (and below the test ads).
#include <string>

#include "platform/core/Result.h"
#include "platform/core/Scene.h"

namespace Tarquel {

class BackRouter;
class PauseViewController;

struct SystemOverlay {
  BackRouter* backRouter = nullptr;
  PauseViewController* pauseViewControl = nullptr;
};

/// Above the screens' canvases (order 0), below the test ads' overlay.
inline constexpr int kSystemOverlaySortingOrder = 500;

/// Builds the overlay object "SystemOverlay" from `layoutFile` at the root of `scene` (the
/// runtime's persistent scene). An error names the file and element; nothing is left then. The
/// platform's leaderboards screen, when `scene` already holds it, becomes a panel of the router.
platform::Result<SystemOverlay> CreateSystemOverlay(platform::Scene& scene, const std::string& layoutFile);

}  // namespace Tarquel
