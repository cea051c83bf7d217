/*
 * Reads the screens' layout files and builds the interface object from them. Reading is separate
 * from building: ReadInterfaceLayouts touches only files, and BuildInterface turns the sources it
 * returned into objects in a scene. BuildInterface loads the screens one by one through
 * LoadScreen, stops at the first error and removes the whole interface, and hands the controllers
 * to the ViewManager once all of them exist.
 */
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
platform::Result<Controller*> LoadScreen(platform::GameObject& root, const platform::ui::LayoutSource& source,
                                         const platform::ComponentRegistry& registry) {
  // On success the new elements already hang under the given root, so a failure after this point
  // has to remove them again.
  auto layout = platform::ui::LoadLayout(source, root, &registry);
  if (!layout) return layout.error();
  if (auto* controller = layout->root->GetComponent<Controller>()) return controller;
  const std::string path = layout->file;
  // A layout whose root lacks the expected controller is taken out of the scene before the error
  // is returned.
  root.scene().runtime().Destroy(*layout->root);
  return platform::Error{path + ": the root element carries no screen controller of the expected type"};
}
}  // namespace

platform::Result<InterfaceLayouts> ReadInterfaceLayouts(const std::string& contentDir) {
  const std::string dir = contentDir + "/screens/";
  InterfaceLayouts layouts;
  // Pairs each output field with its file name. A further screen needs a field in
  // InterfaceLayouts, a row here and a LoadScreen call in BuildInterface.
  const std::pair<platform::ui::LayoutSource*, const char*> files[] = {{&layouts.loading, "loading.json"},
                                                                      {&layouts.home, "home.json"},
                                                                      {&layouts.environment, "environment.json"},
                                                                      {&layouts.ingame, "ingame.json"},
                                                                      {&layouts.character, "character.json"},
                                                                      {&layouts.fade, "fade.json"}};
  for (const auto& [out, name] : files) {
    auto read = platform::ui::ReadLayoutFile(dir + name);
    // The first file that fails ends the reading, so a caller gets either all six layouts or an
    // error.
    if (!read) return read.error();
    *out = std::move(*read);
  }
  return layouts;
}

platform::Status BuildInterface(platform::Scene& scene, const platform::ComponentRegistry& registry,
                                const InterfaceLayouts& layouts) {
  platform::GameObject& root = scene.CreateObject("Interface");
  // The manager comes first: a later copy must destroy its object before the canvas wakes.
  auto& views = root.AddComponent<ViewManager>();
  root.AddComponent<platform::ui::Canvas>();

  auto fail = [&](const platform::Error& error) {
    // Destroying the root also takes the manager, the canvas and the screens loaded so far, which
    // is what leaves the scene empty after an error.
    scene.runtime().Destroy(root);
    return platform::Status(error);
  };
  auto loading = LoadScreen<LoadingViewController>(root, layouts.loading, registry);
  if (!loading) return fail(loading.error());
  auto home = LoadScreen<HomeViewController>(root, layouts.home, registry);
  if (!home) return fail(home.error());
  // The environment panel is the home screen's sub-panel: drawn over it, shown and hidden with it.
  auto environment = LoadScreen<EnvironmentViewController>((*home)->gameObject(), layouts.environment, registry);
  if (!environment) return fail(environment.error());
  (*home)->environmentViewControl = *environment;
  // The load order is also the drawing order under the root, so a screen loaded later lies over
  // the earlier ones.
  auto ingame = LoadScreen<IngameViewController>(root, layouts.ingame, registry);
  if (!ingame) return fail(ingame.error());
  auto character = LoadScreen<CharacterViewController>(root, layouts.character, registry);
  if (!character) return fail(character.error());
  // Last, so that the veil lies over every screen.
  auto fade = LoadScreen<SceneFade>(root, layouts.fade, registry);
  if (!fade) return fail(fade.error());
  // The manager's references are filled only after the last load has succeeded, so it is not given
  // a partial set of screens.
  views.sceneFade = *fade;
  views.loadingViewControl = *loading;
  views.homeViewControl = *home;
  views.ingameViewControl = *ingame;
  views.characterViewControl = *character;
  return {};
}

}  // namespace Tarquel
