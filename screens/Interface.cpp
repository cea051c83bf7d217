#include "screens/Interface.h"


#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "screens/EnvironmentViewController.h"
#include "screens/SceneFade.h"
#include "screens/ViewManager.h"

namespace Tarquel {


namespace {
// Loads one screen's layout under the interface; its root carries the screen's controller.
template <class Controller>
platform::Result<Controller*> LoadScreen(platform::GameObject& root, const std::string& file,
                                         const platform::ComponentRegistry& registry) {
  auto layout = platform::ui::LoadLayout(file, root, &registry);
  if (!layout) return layout.error();
  if (auto* controller = layout->root->GetComponent<Controller>()) return controller;
  const std::string path = layout->file;
  root.scene().runtime().Destroy(*layout->root);
  return platform::Error{path + ": the root element carries no screen controller of the expected type"};
}
}  // namespace

platform::Status BuildInterface(platform::Scene& scene, const platform::ComponentRegistry& registry,
                                const std::string& contentDir) {
  const std::string dir = contentDir + "/screens/";
  platform::GameObject& root = scene.CreateObject("Interface");
  // The manager comes first: a later copy must destroy its object before the canvas wakes.
  auto& views = root.AddComponent<ViewManager>();
  root.AddComponent<platform::ui::Canvas>();

  auto fail = [&](const platform::Error& error) {
    scene.runtime().Destroy(root);
    return platform::Status(error);
  };
  auto loading = LoadScreen<LoadingViewController>(root, dir + "loading.json", registry);
  if (!loading) return fail(loading.error());
  auto home = LoadScreen<HomeViewController>(root, dir + "home.json", registry);
  if (!home) return fail(home.error());
  // The environment panel is the home screen's sub-panel: drawn over it, shown and hidden with it.
  auto environment = LoadScreen<EnvironmentViewController>((*home)->gameObject(), dir + "environment.json", registry);
  if (!environment) return fail(environment.error());
  (*home)->environmentViewControl = *environment;
  auto ingame = LoadScreen<IngameViewController>(root, dir + "ingame.json", registry);
  if (!ingame) return fail(ingame.error());
  auto character = LoadScreen<CharacterViewController>(root, dir + "character.json", registry);
  if (!character) return fail(character.error());
  // Last, so that the veil lies over every screen.
  auto fade = platform::ui::LoadLayout(dir + "fade.json", root, &registry);
  if (!fade) return fail(fade.error());
  views.sceneFade = fade->root->GetComponent<SceneFade>();
  views.loadingViewControl = *loading;
  views.homeViewControl = *home;
  views.ingameViewControl = *ingame;
  views.characterViewControl = *character;
  return {};
}

}  // namespace Tarquel
