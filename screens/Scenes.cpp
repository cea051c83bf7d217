/*
 * Builds each scene in the same order: the interface from the content directory, then one named
 * object with the component that reports the scene's start. "Loading" gets the SceneLoader, which
 * also loads the next scene; the others get a SceneStartReporter.
 */
#include "screens/Scenes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "screens/Interface.h"
#include "screens/ScreenComponents.h"
#include "screens/SceneLoader.h"
#include "screens/SceneStartReporter.h"

namespace Tarquel {

namespace {
const platform::ComponentRegistry& ScreenRegistry() {
  // Filled once, on the first scene build, and shared by the later ones.
  static const platform::ComponentRegistry registry = [] {
    platform::ComponentRegistry r;
    RegisterScreenComponents(r);
    return r;
  }();
  return registry;
}

void AddInterface(platform::Scene& scene) {
  // A failed build is logged and goes no further, so the scene still receives its own object.
  if (platform::Status s = BuildInterface(scene, ScreenRegistry(), DOMINOES_SOURCE_DIR "/content"); !s) platform::LogError(s.error().message);
}
}  // namespace

void BuildLoadingScene(platform::Scene& scene) {
  AddInterface(scene);
  scene.CreateObject("SceneLoader").AddComponent<SceneLoader>();
}

void BuildHomeScene(platform::Scene& scene) {
  AddInterface(scene);
  scene.CreateObject("HomeManager").AddComponent<SceneStartReporter>();
}

void BuildIngameScene(platform::Scene& scene) {
  AddInterface(scene);
  scene.CreateObject("IngameManager").AddComponent<SceneStartReporter>();
}

void BuildCharacterScene(platform::Scene& scene) {
  AddInterface(scene);
  scene.CreateObject("CharacterManager").AddComponent<SceneStartReporter>();
}

void RegisterScenes(platform::SceneManager& scenes) {
  scenes.Register("Loading", BuildLoadingScene);
  // Other code relies on this exact name: SceneLoader falls back to it and QuitViewController
  // compares against it.
  scenes.Register("Home", BuildHomeScene);
  scenes.Register("Ingame", BuildIngameScene);
  scenes.Register("Character", BuildCharacterScene);
}

}  // namespace Tarquel
