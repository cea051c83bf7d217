#pragma once
// The driver of the "Loading" scene: it shows the loading screen and loads the recorded target.
#include <string>

#include "platform/core/Component.h"

namespace Tarquel {

class SceneLoader : public platform::ComponentT<SceneLoader> {
 public:
  /// The scene to load next; outlives every scene load. Empty until a scene change is asked.
  static std::string targetScene;
  static void SetTargetScene(const std::string& sceneName) { targetScene = sceneName; }

  /// One step of the loading text: "LOADING.", "LOADING..", "LOADING...", then again, as
  /// `dots` counts 0, 1, 2 and back to 0.
  static const char* NextLoadingText(int& dots);

  /// Reports "Loading" to the screen manager and starts LoadingScene.
  void Start() override;

 private:
  /// Loads the target asynchronously, cycling the loading text's dots and following the
  /// progress with the bar every 0.05 scaled seconds.
  platform::Task LoadingScene();
};

}  // namespace Tarquel
