#include "screens/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "screens/ViewManager.h"

namespace Tarquel {

std::string SceneLoader::targetScene;

void SceneLoader::Start() {
  ViewManager::Instance->OnLoadingSceneDone(runtime().scenes().ActiveSceneName());
  StartCoroutine(LoadingScene());
}

const char* SceneLoader::NextLoadingText(int& dots) {
  const int old = dots++;
  if (old == 0) return "LOADING.";
  if (dots == 2) return "LOADING..";
  dots = 0;
  return "LOADING...";
}

platform::Task SceneLoader::LoadingScene() {
  // A target that no scene answers to would leave the player on the loading screen for good:
  // go home instead, where every road starts again.
  std::string target = targetScene;
  if (!runtime().scenes().IsRegistered(target)) {
    platform::LogWarning("loading: no scene named '" + target + "'; loading \"Home\" instead");
    target = "Home";
  }
  int dots = 0;
  auto op = runtime().scenes().LoadSceneAsync(target);
  LoadingViewController* view = ViewManager::Instance->LoadingViewController();
  while (!op->isDone) {
    view->SetLoadingText(NextLoadingText(dots));
    co_await platform::WaitForSeconds(0.05);
    view->SetLoadingAmount(op->progress);
  }
}

}  // namespace Tarquel
