#pragma once
// The four scenes of the game, registered under their names. Each builder makes the interface
// object (the first one made survives); the scene's own objects follow it.
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace Tarquel {

/// The scene the application starts in.
inline constexpr const char* kStartScene = "Home";

/// Registers "Loading", "Home", "Ingame" and "Character".
void RegisterScenes(platform::SceneManager& scenes);

// One builder per scene, so that each can grow with its scene's objects.
void BuildLoadingScene(platform::Scene& scene);
void BuildHomeScene(platform::Scene& scene);
void BuildIngameScene(platform::Scene& scene);
void BuildCharacterScene(platform::Scene& scene);

}  // namespace Tarquel
