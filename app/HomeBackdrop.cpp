#include "app/HomeBackdrop.h"

#include "platform/core/GameObject.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "screens/HomeManager.h"

namespace app {

platform::Status BuildHomeWorld(platform::Scene& scene, const std::vector<Tarquel::EnvironmentSelectionData>& environments,
                                const platform::ComponentRegistry& registry, const platform::SceneSource& sceneFile) {
  if (platform::Status s = platform::LoadScene(sceneFile, scene, registry); !s) return s;
  // The theme records live in their own file, read and checked once at start, as in play.
  for (const auto& object : scene.roots())
    if (auto* home = object->GetComponent<Tarquel::HomeManager>()) {
      home->listEnvironmentSelectionData = environments;
      return {};
    }
  return platform::Error{sceneFile.file + ": the scene needs an object with the HomeManager"};
}

}  // namespace app
