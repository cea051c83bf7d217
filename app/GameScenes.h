#pragma once
// The game's content, loaded once at start, and the four scenes built from it.
#include <map>
#include <string>

#include "gameplay/IngameScene.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Result.h"
#include "screens/Interface.h"
#include "services/ServicesHub.h"

namespace platform {
class Runtime;
}

namespace app {

struct GameAssets {
  platform::ComponentRegistry registry;
  std::string contentDir;
  Tarquel::IngameContent ingame;
  Tarquel::HubContent hub;
  /// The screens' layouts and the scenes' files, read once at start and built from memory on every
  /// scene entry.
  Tarquel::InterfaceLayouts layouts;
  std::map<std::string, platform::SceneSource, std::less<>> scenes;
};

/// Where the authored content and the synthesized sounds live (set at build time).
std::string ContentDir();
std::string SoundDir();

/// Layers, character shapes, pictures, component types, materials, templates, levels, themes,
/// characters, sounds and ad pacing, all into `runtime`; mesh colliders take their drawn meshes.
/// An error names the file, object and field that are wrong.
platform::Status LoadGameAssets(platform::Runtime& runtime, GameAssets& assets, const std::string& contentDir,
                                const std::string& soundDir);

/// "Loading", "Home", "Ingame" and "Character", each with the service hub and the interface object
/// when no earlier scene's copy lives on, and the objects of its file in content/scenes/. `assets`
/// must outlive the runtime. The layouts and scene files are read here, and every scene is built
/// once to check it; an error names the file, the object and the field.
platform::Status RegisterGameScenes(platform::Runtime& runtime, GameAssets& assets);

}  // namespace app
