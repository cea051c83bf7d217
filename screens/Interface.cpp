#include "screens/Interface.h"

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "screens/ViewManager.h"

namespace Tarquel {

std::string ScreenLayoutPath(std::string_view file) {
  const char* dir = std::getenv("DOMINOES_CONTENT_DIR");
  std::string base = dir != nullptr && *dir != '\0' ? std::string(dir) : std::string(DOMINOES_SOURCE_DIR) + "/content";
  return base + "/screens/" + std::string(file);
}

namespace {
// Loads one screen's layout under the interface; its root carries the screen's controller.
template <class Controller>
platform::Result<Controller*> LoadScreen(platform::GameObject& root, const char* file,
                                         const platform::ComponentRegistry& registry) {
  auto layout = platform::ui::LoadLayout(ScreenLayoutPath(file), root, &registry);
  if (!layout) return layout.error();
  if (auto* controller = layout->root->GetComponent<Controller>()) return controller;
  const std::string path = layout->file;
  root.scene().runtime().Destroy(*layout->root);
  return platform::Error{path + ": the root element carries no screen controller of the expected type"};
}
}  // namespace

platform::Status BuildInterface(platform::Scene& scene, const platform::ComponentRegistry& registry) {
  platform::GameObject& root = scene.CreateObject("Interface");
  // The manager comes first: a later copy must destroy its object before the canvas wakes.
  auto& views = root.AddComponent<ViewManager>();
  root.AddComponent<platform::ui::Canvas>();

  auto fail = [&](const platform::Error& error) {
    scene.runtime().Destroy(root);
    return platform::Status(error);
  };
  auto loading = LoadScreen<LoadingViewController>(root, "loading.json", registry);
  if (!loading) return fail(loading.error());
  auto home = LoadScreen<HomeViewController>(root, "home.json", registry);
  if (!home) return fail(home.error());
  auto ingame = LoadScreen<IngameViewController>(root, "ingame.json", registry);
  if (!ingame) return fail(ingame.error());
  auto character = LoadScreen<CharacterViewController>(root, "character.json", registry);
  if (!character) return fail(character.error());
  views.loadingViewControl = *loading;
  views.homeViewControl = *home;
  views.ingameViewControl = *ingame;
  views.characterViewControl = *character;
  return {};
}

}  // namespace Tarquel
