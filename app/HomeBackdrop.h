#pragma once
// The "Home" scene's own objects: the backdrop authored in its scene file, and the theme records
// its HomeManager dresses the floor and walls from.
#include <string>
#include <vector>

#include "gameplay/LevelConfig.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Result.h"

namespace platform {
class Scene;
}

namespace app {

/// Builds `sceneFile` into `scene` and gives its HomeManager the theme records; the error names the
/// file (and the object and field when the file is at fault).
platform::Status BuildHomeWorld(platform::Scene& scene, const std::vector<Tarquel::EnvironmentSelectionData>& environments,
                                const platform::ComponentRegistry& registry, const platform::SceneSource& sceneFile);

}  // namespace app
