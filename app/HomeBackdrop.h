#pragma once
// The 3D world behind the home screen: camera, sun, background, the floor and walls of a field,
// and the character that rolls over it (HomeManager).
#include <vector>

#include "gameplay/LevelConfig.h"

namespace platform {
class Scene;
}

namespace app {

/// Builds the backdrop and its HomeManager into `scene`, dressed from `environments`.
void BuildHomeBackdrop(platform::Scene& scene, const std::vector<Tarquel::EnvironmentSelectionData>& environments);

}  // namespace app
