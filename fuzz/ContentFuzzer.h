#pragma once
// A runtime with the game's layers, component types and shared content (materials, effects, pack
// and character templates) loaded once, as the game loads them, for the content readers' targets.
#include "FuzzSupport.h"
#include "gameplay/CharacterShapes.h"
#include "gameplay/FieldShapes.h"
#include "gameplay/GameContent.h"
#include "platform/render/RenderWorld.h"
#include "screens/GameIcons.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"

namespace fuzzing {

struct GameContentRuntime {
  platform::Runtime runtime;
  platform::ComponentRegistry registry;

  GameContentRuntime() {
    SilenceLog();
    Tarquel::GameLayers::Define(runtime);
    Tarquel::RegisterCharacterShapes(platform::RenderWorld::Of(runtime).meshes());
    Tarquel::RegisterFieldShapes(platform::RenderWorld::Of(runtime).meshes());
    Tarquel::RegisterGameIcons(runtime);
    Tarquel::RegisterGameComponents(registry);
    if (platform::Status s = Tarquel::LoadSharedContent(runtime, registry, ContentDir()); !s)
      Fail("the shared content does not load: " + s.error().message);
  }

  static std::string ContentDir() { return DOMINOES_SOURCE_DIR "/content"; }
};

}  // namespace fuzzing
