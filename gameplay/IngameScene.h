#pragma once
// Builds the 3D world of the "Ingame" scene: camera, sun, background, floor, walls, the piece, the
// session with its pools and the celebration effects.
#include <string>
#include <vector>

#include "gameplay/EndlessLevels.h"
#include "gameplay/LevelConfig.h"
#include "platform/core/Result.h"

namespace platform {
class ComponentRegistry;
class Runtime;
class Scene;
struct SceneSource;
}  // namespace platform

namespace Tarquel {

/// The authored records the scene is dressed from, read once at start.
struct IngameContent {
  std::vector<LevelConfig> levels;
  EndlessLevels endless;  ///< levels past the last authored one
  std::vector<EnvironmentSelectionData> environments;
  int testingLevel = 0;
  float reviveWaitTime = 5;
};

/// Reads levels.json, endless.json and environments.json from `contentDir` (the pack templates they name must
/// be loaded already); an error names the file and field.
platform::Result<IngameContent> LoadIngameContent(platform::Runtime& runtime, const std::string& contentDir);

/// The world of one "Ingame" scene, built from its scene file (see platform::LoadSceneFile) and given the
/// level and theme records; the interface and the service hub are added by the caller. An error
/// names the file, the object and the field.
platform::Status BuildIngameWorld(platform::Scene& scene, const IngameContent& content,
                                  const platform::ComponentRegistry& registry, const platform::SceneSource& sceneFile);

}  // namespace Tarquel
