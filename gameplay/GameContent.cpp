/*
 * Prepares a runtime for the game's content in three parts: layer names, component types and the
 * shared files. LoadSharedContent hands the registry to the template loader, so
 * RegisterGameComponents has to fill it first. Loading stops at the first error, which goes back
 * to the caller.
 */
#include "gameplay/GameContent.h"

#include <filesystem>

#include "gameplay/DominoPackController.h"
#include "gameplay/DressingMirror.h"
#include "gameplay/EffectManager.h"
#include "gameplay/FieldCamera.h"
#include "gameplay/ThemeDressing.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/render/ParticleSystem.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelObjectAnimators.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderFields.h"
#include "gameplay/CharacterController.h"
#include "screens/HomeManager.h"
#include "gameplay/ContentChecks.h"
#include "screens/CharacterManager.h"

namespace Tarquel {

// Names are set on the LayerNames belonging to this runtime, so each runtime needs its own call.
void GameLayers::Define(platform::Runtime& runtime) {
  platform::LayerNames& names = platform::LayerNames::Of(runtime);
  names.SetLayerName(Wall, "Wall");
  names.SetLayerName(Domino, "Domino");
  names.SetLayerName(Obstacle, "Obstacle");
  names.SetLayerName(Player, "Player");
  names.SetLayerName(Coin, "Coin");
  names.SetLayerName(Floor, "Floor");
  names.SetLayerName(Effect, "Effect");
}

// Adds the platform's render and physics components, then the game's own. The string is the name a
// type is registered under, separate from the class name, so a new component needs a line here as
// well as its class.
void RegisterGameComponents(platform::ComponentRegistry& registry) {
  platform::RegisterRenderComponents(registry);
  platform::RegisterPhysicsComponents(registry);
  registry.Register<DominoPackController>("DominoPackController");
  registry.Register<DominoTileController>("DominoTileController");
  registry.Register<ItemController>("ItemController");
  registry.Register<ObstacleController>("ObstacleController");
  registry.Register<ObjectMover>("ObjectMover");
  registry.Register<ObjectRotator>("ObjectRotator");
  registry.Register<ObjectScaler>("ObjectScaler");
  registry.Register<CharacterController>("CharacterController");
  registry.Register<IngameManager>("IngameManager");
  registry.Register<PlayerController>("PlayerController");
  registry.Register<PoolManager>("PoolManager");
  registry.Register<EffectManager>("EffectManager");
  registry.Register<DressingMirror>("DressingMirror");
  registry.Register<FieldCamera>("FieldCamera");
  registry.Register<ThemeDressing>("ThemeDressing");
  registry.Register<HomeManager>("HomeManager");
  registry.Register<CharacterManager>("CharacterManager");
}

// Materials are loaded before the templates, so they are already in the runtime when the template
// files are read. An error returns at once and nothing here undoes what was loaded before it, so a
// failed call can leave the runtime partly filled.
platform::Status LoadSharedContent(platform::Runtime& runtime, const platform::ComponentRegistry& registry,
                                   const std::string& contentDir) {
  const std::filesystem::path dir(contentDir);
  if (platform::Status s = platform::LoadMaterialLibrary((dir / "materials.json").string(), runtime); !s) return s;
  for (const char* file : {"effects.json", "packs.json", "characters.json"}) {
    auto loaded = platform::LoadTemplates((dir / file).string(), runtime, registry);
    if (!loaded) return loaded.error();
    // Roots from all three files pass through this test, but only those carrying a
    // DominoPackController on the root itself get the layout check; effects and characters without
    // one go by. The file path is handed along with the root, and a bad layout ends the whole load
    // here, before a level can use the pack.
    for (const platform::GameObject* root : *loaded)
      if (root->GetComponent<DominoPackController>() != nullptr)
        if (platform::Status s = CheckPackLayout(*root, (dir / file).string()); !s) return s;
  }
  return {};
}

}  // namespace Tarquel
